// The card pane's tabs and menus: the tab row that chooses whose entries the panel lists,
// the tabs' record menus, the entry menu (quick positions among them), the panel menu and
// the floating timetable window opened from the header line.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "document/CPuxDoc.h"
#include "document/GenerationFrontEnd.h"
#include "document/LessonMenu.h"
#include "document/Placement.h"
#include "document/RecordEditors.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/CDC.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/CInputDlg.h"
#include "ui/CPopupMenu.h"
#include "ui/CVyberDlg.h"
#include "ui/SkinImage.h"
#include "views/CPuxView.h"
#include "views/CPuxvrhWnd.h"
#include "views/CTriedyView.h"

namespace {

// The letters run from A to Z without N, Q and W, 23 in all. A letter's index is also its quick
// position number, and the letter becomes part of the key under which the positions are stored, so
// reordering the string would make stored positions answer to other letters.
constexpr char kCardPaneQuickLetters[] = "ABCDEFGHIJKLMOPRSTUVXYZ";
/// The tabs in their order along the row, by their numbers (0 all, 1 classes, 2 teachers,
/// 4 subjects, 3 rooms).
constexpr int kCardPaneTabOrder[5] = {0, 1, 2, 4, 3};
// The entry menu and the panel menu use the same small numbers for different commands: 10 shows a
// card in one and selects a record in the other, and 11, 12 and 13 are shared likewise. This works
// because each menu evaluates its own choice; a value has to be unique only within one menu.
constexpr int kCardPaneMenuShowCard = 10;
constexpr int kCardPaneMenuPick = 11;
constexpr int kCardPaneMenuRooms = 12;
constexpr int kCardPaneMenuEditLesson = 40080;
constexpr int kCardPaneMenuLessonsBySubject = 42471;
constexpr int kCardPaneMenuUnlock = 35914;
constexpr int kCardPaneMenuUnplace = 35915;
constexpr int kCardPaneMenuLock = 35916;
constexpr int kCardPaneMenuGenerate = 37955;
constexpr int kCardPaneMenuAll = 11;
constexpr int kCardPaneMenuClassFilter = 12;
constexpr int kCardPaneMenuRecord = 10;
constexpr int kCardPaneMenuGroupParallel = 13;
constexpr int kCardPaneMenuAllRooms = 13;
constexpr int kCardPaneMenuShowStudents = 45770;
constexpr int kCardPaneMenuPlaceRequests = 42742;
constexpr int kCardPaneMenuPlaceSection = 45773;
constexpr int kCardPaneMenuPlaceSections = 45774;

/// The year's records of a tab (1 classes, 2 teachers, 3 rooms, 4 subjects).
const CFastObList* CardPaneTabRecords(const CRok& rok, int nTab) {
    // Tab 0 has no record list of its own, so it and unknown numbers give null. OpenObjectMenu and
    // OnObjectMenuCommand stop on null, while ShowPanelMenu passes only 1 to 4 and uses the result
    // unchecked.
    switch (nTab) {
    case 1: return &rok.m_lstTriedy;
    case 2: return &rok.m_lstUcitelia;
    case 3: return &rok.m_lstUcebne;
    case 4: return &rok.m_lstPredmety;
    default: return nullptr;
    }
}

std::string CardPaneRecordName(const CObject* p) {
    const auto* pRecord = DynamicDowncast<const CRecord>(p);
    return pRecord ? pRecord->GetName() : std::string();
}

}  // namespace

// --- tabs ---------------------------------------------------------------------------------------------

int CPuxView::GetTabUnit() const {
    // This unit is the icon's side, and the slant of the tabs is derived from it as well. Drawing
    // and hit testing both take it from here, so that the clickable borders match the painted
    // ones. Without a grid it is 24.
    const CTriedyView* pGrid = GetGridView();
    return pGrid && pGrid->GetDisplaySize() >= 21 ? 32 : 24;
}

std::string CPuxView::GetTabText(int nTab) const {
    // The blanks push the first name clear of the icon. DrawTabs starts the class and teacher
    // texts a few pixels before the icon's right edge, so those get two blanks; the subject and
    // room texts start exactly at that edge and need one.
    std::string text = nTab == 3 || nTab == 4 ? " " : "  ";
    const CRadSelector& selector = m_doc.m_Selector;
    // Only the tab of the current mode carries names; the others stay as wide as their blanks and
    // icon. Choosing several records therefore widens that tab and moves those to its right.
    if (nTab >= 1 && nTab <= 4 && selector.m_nMode == nTab)
        if (const CObList* pList = selector.GetListByMode()) {
            std::string names;
            for (CObject* p : *pList) {
                if (!names.empty()) names += ", ";
                names += CardPaneRecordName(p);
            }
            text += names;
        }
    return text;
}

std::string CPuxView::GetHeaderText() const {
    const CRadSelector& selector = m_doc.m_Selector;
    std::string text;
    // With neither a mode nor a class filter the description is left out, so the header is empty
    // unless a term, week or day entry below adds its name.
    if (selector.m_nMode != 0 || selector.m_nClassFilter != 0) text = selector.GetDescription();
    // The term, week and day the grid shows, when they leave out some of the year's.
    if (const CRok* pRok = m_doc.m_pRok)
        for (int nKind : {ObdobieTerms, ObdobieWeeks, ObdobieDays})
            if (const CObdobie* pEntry = pRok->GetCurrentObdobie(nKind); pEntry && !pEntry->CoversAll()) {
                if (!text.empty()) text += ", ";
                text += pEntry->GetName();
            }
    return text;
}

// Besides painting, this measures the tabs and leaves the widths in m_anTabWidth, which HitTestTab
// reads. Clicks are thus judged by the row as it was last drawn. The array is indexed by place in
// the row, not by tab number: place 3 is tab 4, the subjects.
void CPuxView::DrawTabs(CDC& dc) {
    const int e = GetTabUnit();
    const int L = m_rectPanel.left;
    const int bottom = m_rectPanel.bottom;
    // What is selected into the context lives until the context is restored.
    CFont font;
    font.CreateFont(14, FW_NORMAL, false, "Arial");
    const CPen outline(PS_SOLID, 1, RGB(128, 128, 128));
    const CBrush currentFill(RGB(255, 255, 255));
    const CBrush otherFill(RGB(0xC8, 0xD6, 0xEA));
    const int nSaved = dc.SaveDC();
    dc.SelectObject(&font);
    // Widths in the row's order: all, classes, teachers, subjects, rooms.
    for (int k = 0; k < 5; ++k) {
        const int nWidth = dc.GetTextExtent(GetTabText(kCardPaneTabOrder[k])).cx;
        // The first tab has only blanks for text and needs room for one icon. The others add two
        // units, one for the slant on their left and one for the icon: with a unit of 24 and a
        // text 50 wide, the first would get 78 and another 100.
        m_anTabWidth[k] = k == 0 ? nWidth + e + 4 : nWidth + 2 * e + 2;
    }
    const int nMode = m_doc.m_Selector.m_nMode;
    const int nTop = bottom - e - 3;
    // Each tab leans: its borders run from (start - 1, top) to (start + e + 2, bottom).
    int nStart = 0;
    dc.SelectObject(&outline);
    for (int k = 0; k < 5; ++k) {
        const int nEnd = nStart + m_anTabWidth[k];
        // The selector can hold modes without a tab, such as 6 for students. They become -1 here,
        // so no tab is filled as the current one.
        const bool bCurrent = kCardPaneTabOrder[k] == (nMode >= 0 && nMode <= 4 ? nMode : -1);
        dc.SelectObject(bCurrent ? &currentFill : &otherFill);
        // The row is e + 3 high and each slanted side moves e + 3 to the right, so the sides lean
        // at 45 degrees. With a unit of 24 and a first width of 78, the border runs from x 77 at
        // the top to 104 at the bottom, and the next tab's left side uses the same two points. The
        // first tab's left side is upright.
        const CPoint shape[4] = {CPoint(L + (k == 0 ? 0 : nStart - 1), nTop), CPoint(L + nEnd - 1, nTop),
                                 CPoint(L + nEnd + e + 2, bottom), CPoint(L + (k == 0 ? 0 : nStart + e + 2), bottom)};
        dc.Polygon(shape, 4);
        nStart = nEnd;
    }
    // Icons, then the texts.
    static const char* const kIcons[5] = {"school", "class", "teacher", "subject", "room"};
    const int w0 = m_anTabWidth[0], w1 = m_anTabWidth[1], w2 = m_anTabWidth[2], w3 = m_anTabWidth[3];
    // Each icon starts just right of the slanted border at its left, hence the extra unit after
    // the summed widths. With a unit of 24 and a first width of 78, the class icon covers 107 to
    // 131 from the panel's left edge and its text starts at 129, where the leading blanks bridge
    // the overlap.
    const int anIcon[5] = {L + 6, L + w0 + e + 5, L + w0 + w1 + e + 4, L + w0 + w1 + w2 + e + 4,
                           L + w0 + w1 + w2 + w3 + e + 4};
    for (int k = 0; k < 5; ++k)
        DrawPictureFileInto(dc, ResolveSkinImage(kIcons[k], 32),
                            CRect(anIcon[k], bottom - e - 2, anIcon[k] + e, bottom - 2), true, false);
    const int anText[5] = {L + 8, L + w0 + 2 * e + 3, L + w0 + w1 + 2 * e, L + w0 + w1 + w2 + 2 * e + 4,
                           L + w0 + w1 + w2 + w3 + 2 * e + 4};
    const int nTextHeight = dc.GetTextExtent("S").cy;
    // Text that fits is centred on the icon's height: unit 24 and text 16 high give bottom - 20.
    // Text too tall for that starts just above the icon area instead.
    const int y = nTextHeight + 2 < e ? bottom - e + (e - nTextHeight) / 2 : bottom - e - 1;
    // The texts are drawn over the filled shapes, so their background must not be painted.
    dc.SetBkMode(TRANSPARENT);
    for (int k = 0; k < 5; ++k) {
        const bool bCurrent = kCardPaneTabOrder[k] == nMode;
        dc.SetTextColor(bCurrent ? RGB(0, 0, 255) : RGB(128, 128, 128));
        dc.TextOut(anText[k], y, GetTabText(kCardPaneTabOrder[k]));
    }
    dc.RestoreDC(nSaved);
}

// The coordinates count from the panel's top left corner, unlike those in DrawTabs, which include
// the panel's own offset. The result is a tab number, or -1 outside the row.
int CPuxView::HitTestTab(int x, int y) const {
    const int e = GetTabUnit();
    const int H = m_rectPanel.Height();
    int nSum = 0;
    for (int w : m_anTabWidth) nSum += w;
    if (y < H - e - 3 || y > H || x < 0 || x > nSum + e + 2) return -1;
    // The distance from the panel's bottom, zero or negative inside the row. Added to a border's x
    // at the bottom, it follows the 45 degree slant upwards.
    const int d = y - H;
    int nBorder = 0;
    for (int k = 0; k < 5; ++k) {
        nBorder += m_anTabWidth[k];
        // Borders are tested from left to right, so the first one lying right of the point
        // decides. With a unit of 24 and a first width of 78, the first tab ends at x 104 on the
        // bottom line (d = 0) and at 77 on the top line (d = -27), as painted.
        if (x < nBorder + e + 2 + d) return kCardPaneTabOrder[k];
    }
    return -1;
}

// The point is in client coordinates and is converted here, so callers must not convert it first.
// A null result means that nothing was chosen.
CPopupMenuItem* CPuxView::TrackPopup(CPopupMenu& menu, CPoint point) {
    const CPoint screen = ClientToScreen(point);
    return menu.Track(nullptr, screen.x, screen.y);
}

void CPuxView::OpenObjectMenu(int nTab, CPoint point) {
    const CFastObList* pRecords = m_doc.m_pRok ? CardPaneTabRecords(*m_doc.m_pRok, nTab) : nullptr;
    if (!pRecords) return;
    // The command handler receives only an id, and the ids are the same for each tab. The tab is
    // kept here so that the handler can find the list the index belongs to.
    m_nMenuTab = nTab;
    // One entry a record, a new column after every 20 (the menu's columns), then the dialog.
    CPopupMenu menu;
    menu.m_nItemsPerColumn = 20;
    const int nCount = pRecords->GetCount();
    for (int i = 0; i < nCount; ++i)
        menu.AddItemWithId(kObjectMenuFirst + i, CardPaneRecordName(pRecords->GetAt(i)).c_str());
    // The id just after the last record stands for the dialog: with 12 records, they take offsets
    // 0 to 11 and the dialog takes 12. OnObjectMenuCommand tells them apart by comparing with the
    // record count.
    menu.AddItemWithId(kObjectMenuFirst + nCount, TranslateText("#2525").c_str());
    m_ptMenu = ClientToScreen(point);
    if (CPopupMenuItem* pChosen = TrackPopup(menu, point)) OnObjectMenuCommand(pChosen->m_nValue);
}

void CPuxView::OnObjectMenuCommand(int nId) {
    CRok* pRok = m_doc.m_pRok;
    const CFastObList* pRecords = pRok ? CardPaneTabRecords(*pRok, m_nMenuTab) : nullptr;
    if (!pRecords) return;
    const int nIndex = nId - kObjectMenuFirst;
    // An index equal to the count is valid, as it is the dialog's entry; only larger ones are
    // refused.
    if (nIndex < 0 || nIndex > pRecords->GetCount()) return;
    CRadSelector& selector = m_doc.m_Selector;
    if (nIndex < pRecords->GetCount()) {
        selector.SelectOnly(m_nMenuTab, pRecords->GetAt(nIndex));
    } else {
        // The selection dialog with the tab's current choice.
        static const int kDialogKinds[5] = {-1, VyberTriedy, VyberUcitelia, VyberUcebne, VyberPredmety};
        // The dialog works on a copy of the tab's list. Cancelling it leaves the selector
        // untouched, and only OK copies the choice back and makes the tab's mode current.
        CObList chosen;
        if (const CObList* pList = selector.GetListOfMode(m_nMenuTab))
            for (CObject* p : *pList) chosen.AddTail(p);
        CVyberDlg dlg(pRok, kDialogKinds[m_nMenuTab], &chosen);
        if (dlg.DoModal() != IDOK) return;
        CObList* pList = selector.GetListOfMode(m_nMenuTab);
        pList->RemoveAll();
        for (CObject* p : chosen) pList->AddTail(p);
        selector.m_nMode = m_nMenuTab;
    }
    m_doc.UpdateAllViews(15);
    InvalidateRect(m_rectPanel);
}

void CPuxView::SelectObjectInPanel(CObject* pRecord) {
    const int nMode = CRadSelector::GetModeOfRecord(pRecord);
    // Records whose mode is 0 or 5 leave the selection as it is, but the views are still refreshed
    // below.
    if (nMode != 0 && nMode != 5) m_doc.m_Selector.SelectOnly(nMode, pRecord);
    m_doc.UpdateAllViews(15);
}

// --- course requests ----------------------------------------------------------------------------------

void CPuxView::PlaceSeminarRequests(const CPuxViewMHodina& item) {
    CRok* pRok = m_doc.m_pRok;
    if (!pRok || !item.m_pRequestSubject) return;
    CObList requests;
    // An entry without requests of its own stands for its whole subject: the year's requests for
    // that subject which have no group yet, shown by a negative group number, are taken. Otherwise
    // exactly the entry's requests are used.
    if (item.m_requests.empty()) {
        for (CZiakPredmet* pRequest : pRok->m_lstZiakPredmety)
            if (pRequest->m_pPredmet == item.m_pRequestSubject && pRequest->GetSeminarGroup() < 0)
                requests.AddTail(pRequest);
    } else {
        for (CZiakPredmet* pRequest : item.m_requests) requests.AddTail(pRequest);
    }
    if (!requests.IsEmpty()) m_doc.GenerateForObjects(&requests);
}

void CPuxView::ShowSeminarStudents(CPuxViewMHodina& item) {
    if (!item.m_pRequestSubject) return;
    CRadSelector& selector = m_doc.m_Selector;
    // The old selection goes first, so that the student list holds only this entry's students. A
    // student with several requests in the entry is added once.
    selector.Clear(true);
    if (CObList* pStudents = selector.GetListOfMode(6)) {
        for (CZiakPredmet* pRequest : item.m_requests)
            if (pRequest->m_pZiak && !pStudents->Contains(pRequest->m_pZiak)) pStudents->AddTail(pRequest->m_pZiak);
        selector.m_nMode = 6;
    }
    // The grid shows the students' rows.
    m_doc.SetActivePohladByType(PohladStudents);
    m_doc.UpdateAllViews(15);
    // Asked only after the selection and the grid's view have changed, and kept for the end of the
    // method: a placeable entry is picked up at once, while for any other the students' rows are
    // brought into view before the message appears.
    const bool bPlaceable = CanPlaceItem(item, false);
    if (bPlaceable) PickItem(item);
    // Their rows brought into view.
    if (CTriedyView* pGrid = GetGridView()) {
        std::vector<CObject*> students;
        for (CZiakPredmet* pRequest : item.m_requests) students.push_back(pRequest->m_pZiak);
        pGrid->ShowRecordRows(students);
    }
    if (bPlaceable) return;
    tyvBox(
        "Sorry it is not possible to place this request. Probably there are no sections of this subject defined in "
        "appropriate classes or are not yet placed in the schedule.",
        "", MB_OK | MB_ICONINFORMATION);
}

// --- quick positions -------------------------------------------------------------------------------------

std::string CPuxView::GetQuickPositionKey(int nIndex) {
    // An index out of range gives an empty key, which QuickPosition treats as a refusal. Index 0
    // gives "Quick position A" and index 13 gives "Quick position O", because N is skipped.
    if (nIndex < 0 || nIndex >= kQuickPositionCount) return {};
    return std::string("Quick position ") + kCardPaneQuickLetters[nIndex];
}

// Card i of the lesson reads characters 2i and 2i + 1 as day and period. With "112131", three
// cards go to period 1 of days 1, 2 and 3. Returns how many cards were really placed.
int CPuxView::ApplyQuickPosition(CRok& rok, CHodina& hodina, const std::string& positions) {
    // Every card comes off first, so the lesson's own old positions cannot stand in the way of the
    // new ones. Cards that get no usable pair below therefore end up unplaced, even if they were
    // placed before.
    for (CObject* p : hodina.m_lstKarty) UnplaceKarta(static_cast<CKarta*>(p));
    // The first week entry's mask is used for each card; a year without week entries gives -1,
    // which has every bit set. Terms work alike, except that an existing term entry is also
    // written to the lesson itself.
    const int nWeeks = rok.m_lstTyzdne.GetCount() > 0 ? rok.m_lstTyzdne.GetAt(0)->GetMaskUnion() : -1;
    int nTerms = -1;
    if (rok.m_lstTermy.GetCount() > 0) {
        nTerms = rok.m_lstTermy.GetAt(0)->GetMaskUnion();
        hodina.m_nTerms = nTerms;
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    int nPlaced = 0;
    for (int i = 0; i < hodina.m_lstKarty.GetCount(); ++i) {
        const std::size_t nAt = static_cast<std::size_t>(i) * 2;
        if (nAt + 1 >= positions.size()) break;  // no complete pair: the rest stays off
        const char cDay = positions[nAt];
        const char cPeriod = positions[nAt + 1];
        // A pair with a character other than a digit costs only its own card. The following cards
        // keep their places in the string and are still tried.
        if (!isDigit(cDay) || !isDigit(cPeriod)) continue;
        auto* pKarta = static_cast<CKarta*>(hodina.m_lstKarty.GetAt(i));
        // Days are written from 1 but counted from 0, so '3' becomes 2 and the mask 1 << 2; '0'
        // becomes -1 and is refused below. The period digit is used as written. One digit each
        // limits the string to day 9 and period 9.
        const int nDay = cDay - '1';
        const int nPeriod = cPeriod - '0';
        // A day the year does not have, or periods it does not have, leave the card where it is: off.
        if (nDay < 0 || nDay >= rok.GetDenCount() || nDay >= 31) continue;
        if (!rok.IsValidPeriod(nPeriod) || !rok.IsValidPeriod(nPeriod + pKarta->GetLessonLength())) continue;
        // PlaceKarta can still refuse the position; the card then stays off and is not counted.
        if (PlaceKarta(pKarta, 1 << nDay, nPeriod, nTerms, nWeeks)) ++nPlaced;
    }
    return nPlaced;
}

bool CPuxView::QuickPosition(CHodina& hodina, int nIndex) {
    CRok* pRok = m_doc.m_pRok;
    const std::string key = GetQuickPositionKey(nIndex);
    if (!pRok || key.empty()) return false;
    // The positions live in the year's custom fields, so a letter belongs to the year and not to
    // one lesson. The first use asks for them; later uses, for any lesson, apply the stored string
    // without asking.
    std::string positions = pRok->m_CustomFields.GetValue(key);
    if (positions.empty()) {
        std::string answer;
        CInputDlg dlg(&answer,
                      "Please input string like 112131. DayPeriodDayPeriod... The software will place the lesson onto "
                      "the inputted days and respecitve periods.");
        // Cancelling or an empty answer ends here, before anything is stored or any card is moved.
        if (dlg.DoModal() != IDOK || answer.empty()) return false;
        pRok->m_CustomFields.SetValue(key, answer);
        positions = answer;
    }
    // The number of placed cards is not looked at: the undo step is saved and true returned even
    // when no position fitted, since the lesson's cards have been taken off by then.
    ApplyQuickPosition(*pRok, hodina, positions);
    m_doc.SaveUndoAndSetModified();
    m_doc.UpdateAllViews(0);
    return true;
}

// --- the entry menu ------------------------------------------------------------------------------------------

void CPuxView::CommitCardChange() {
    m_doc.SaveUndoAndSetModified();
    m_doc.UpdateAllViews(0);
}

bool CPuxView::ShowItemMenu(unsigned /*nFlags*/, CPoint point) {
    // Called without a drawing context and with a point, the layout is used only to find the entry
    // under that point. When there is none, the method returns false; once a menu was shown it
    // returns true, even if nothing was chosen.
    CPuxViewMHodina* pHit = LayoutItems(nullptr, &point);
    if (!pHit) return false;
    // The entries go with the next layout: the menu works on a copy.
    CPuxViewMHodina item;
    item.Assign(*pHit);
    item.m_pView = this;
    item.m_nKind = pHit->m_nKind;
    item.m_bDisabled = pHit->m_bDisabled;
    item.m_nCount = pHit->m_nCount;
    item.m_pRequestSubject = pHit->m_pRequestSubject;
    item.m_requests = pHit->m_requests;
    item.Validate(CMHodina::kValidLists | CMHodina::kValidPeriods);
    CTriedyView* pGrid = GetGridView();
    if (!pGrid) return false;

    // The header: the single card's caption, else the subjects, after the kind.
    std::string caption;
    // A single card is named by its own caption. With several cards, or an empty caption, the
    // entry's subjects are joined by commas instead.
    if (item.m_lstKarta.GetCount() == 1) caption = GetMenuRecordCaption(item.m_lstKarta.GetAt(0));
    if (caption.empty()) {
        for (CObject* p : item.m_lstPredmet) {
            if (!caption.empty()) caption += ", ";
            caption += CardPaneRecordName(p);
        }
    }
    // Unplaced cards, a missing classroom, course requests without a section.
    static const char* const kKindTexts[3] = {"#2770", "#3499", "#3494"};
    // The clamp keeps the index inside the three texts whatever the kind is.
    std::string header = TranslateText(kKindTexts[std::clamp(item.m_nKind, 0, 2)]) + " - " + caption;
    if (item.m_nCount >= 2) header += " (" + std::to_string(item.m_nCount) + "x)";
    CPopupMenu menu;
    menu.AddHeader(header, "#e3efff");
    if (item.m_nKind == 0) {
        menu.AddCommand(kCardPaneMenuPick, "#4054");
        if (item.m_lstKarta.GetCount() >= 2) {
            menu.AddSeparator();
            CPopupMenu* pCards = menu.AddSubmenu(TranslateText("#2958"));
            // These commands share one value, so the card travels as the item's data. The handler
            // needs that pointer to know which card to show.
            for (CObject* p : item.m_lstKarta) pCards->AddCommand(kCardPaneMenuShowCard, GetMenuRecordCaption(p), p);
        }
    } else if (item.m_nKind == 1) {
        menu.AddCommand(kCardPaneMenuPick, "#1761");
        menu.AddCommand(kCardPaneMenuRooms, "#3378");
        menu.AddCommand(kCardPaneMenuAllRooms, TranslateText("#3378") + " - " + TranslateText("#3116"));
    } else {
        menu.AddCommand(kCardPaneMenuShowStudents, "#4052");
        menu.AddCommand(kCardPaneMenuPlaceRequests, "#4053");
    }
    menu.AddSeparator();
    CHodina* pLesson = nullptr;
    // Set only when the entry stands for exactly one lesson. The quick positions, the section
    // commands and the single and double conversions are offered only then, and the handlers below
    // test or use this pointer.
    if (item.m_lstHodina.GetCount() == 1) pLesson = static_cast<CHodina*>(item.m_lstHodina.GetAt(0));
    if (pLesson) {
        // Icons are attached by the item's m_nId, while the choice is recognised by m_nValue. The
        // two differ in purpose because several items may carry the same value, such as one edit
        // command per lesson.
        menu.SetItemIcon(menu.AddCommand(kCardPaneMenuEditLesson, "#1059", pLesson)->m_nId, "edit");
        CPopupMenu* pOther = menu.AddSubmenu(TranslateText("#2708"));
        if (pLesson->m_pPredmet && pLesson->IsSeminar()) {
            pOther->AddCommand(kCardPaneMenuPlaceSection, "Try to place seminar");
            pOther->AddCommand(kCardPaneMenuPlaceSections, "Try to place all seminars in selected classes");
        }
        for (int i = 0; i < kQuickPositionCount; ++i)
            pOther->AddCommand(kQuickPositionFirst + i, std::string(1, kCardPaneQuickLetters[i]));
        menu.AddSeparator();
        menu.AddCommand(LessonMenuSinglesAsDouble, "#4344");
        menu.AddCommand(LessonMenuDoubleToSingles, "#4345");
    } else {
        menu.AddCommand(kCardPaneMenuLessonsBySubject, "#3107");
        CPopupMenu* pLessons = menu.AddSubmenu(TranslateText("#1059"));
        for (CObject* p : item.m_lstHodina)
            menu.SetItemIcon(pLessons->AddCommand(kCardPaneMenuEditLesson, GetMenuRecordCaption(p), p)->m_nId, "edit");
    }
    CPopupMenuItem* pChosen = TrackPopup(menu, point);
    if (!pChosen) return true;
    const int nValue = pChosen->m_nValue;
    if (nValue == kCardPaneMenuEditLesson) {
        if (auto* pHodina = DynamicDowncast<CHodina>(pChosen->m_pData)) pGrid->EditLessonFromGrid(pHodina);
        return true;
    }
    if (nValue == kCardPaneMenuLessonsBySubject) {
        // The entry's lessons shown in the lesson grid.
        std::vector<CHodina*> lessons;
        for (CObject* p : item.m_lstHodina) lessons.push_back(static_cast<CHodina*>(p));
        pGrid->ShowLessonsBySubject(lessons);
        return true;
    }
    if (nValue == kCardPaneMenuShowCard) {
        m_doc.ShowObject(pChosen->m_pData, true);
        return true;
    }
    if (nValue == kCardPaneMenuPick) {
        PickItem(item);
        return true;
    }
    if (nValue == kCardPaneMenuAllRooms) {
        // The classrooms of every placed card, through the generation's room command.
        if (IGenerationFrontEnd* pFrontEnd = m_doc.GetGenerationFrontEnd()) pFrontEnd->RunCommand(m_doc, 37959);
        return true;
    }
    if (nValue == kCardPaneMenuShowStudents) {
        ShowSeminarStudents(item);
        return true;
    }
    if (nValue == kCardPaneMenuPlaceRequests) {
        PlaceSeminarRequests(item);
        return true;
    }
    if (pLesson && (nValue == kCardPaneMenuPlaceSection || nValue == kCardPaneMenuPlaceSections)) {
        // The section itself, or every section offered to a class the tabs chose.
        std::vector<CHodina*> sections;
        if (nValue == kCardPaneMenuPlaceSection) {
            sections.push_back(pLesson);
        } else if (const CObList* pClasses = m_doc.m_Selector.GetListOfMode(1)) {
            // A section is collected once even if several of its classes are chosen, because the
            // inner loop stops at the first match. The list is complete before the first section
            // is placed.
            for (CHodina* pHodina : m_doc.m_pRok->m_lstHodiny) {
                if (!pHodina->m_pPredmet || !pHodina->IsSeminar()) continue;
                for (CObject* p : pHodina->m_lstSeminarTriedy)
                    if (pClasses->Contains(p)) {
                        sections.push_back(pHodina);
                        break;
                    }
            }
        }
        for (CHodina* pHodina : sections) m_doc.PlaceLessonAutomatically(pHodina);
        return true;
    }
    if (nValue == kCardPaneMenuRooms) {
        bool bChanged = false;
        for (CObject* p : item.m_lstKarta) {
            auto* pKarta = static_cast<CKarta*>(p);
            // Only placed cards that still lack a classroom are handled. If there are none, no
            // undo step is saved.
            if (!pKarta->IsPlaced() || pKarta->AreAllUcebnaAssigned()) continue;
            AssignFreeRoomsToKarta(pKarta);
            bChanged = true;
        }
        if (bChanged) CommitCardChange();
        return true;
    }
    // The reverse of the numbering used when the menu was built: kQuickPositionFirst + 2 is index
    // 2, the letter C.
    if (pLesson && nValue >= kQuickPositionFirst && nValue < kQuickPositionFirst + kQuickPositionCount) {
        QuickPosition(*pLesson, nValue - kQuickPositionFirst);
        return true;
    }
    if (nValue == LessonMenuSinglesAsDouble || nValue == LessonMenuDoubleToSingles) {
        CObList cards;
        // An entry with one card converts just that card. Otherwise the whole lesson's cards are
        // converted, including any that are not part of this entry.
        if (item.m_lstKarta.GetCount() == 1)
            cards.AddTail(item.m_lstKarta.GetAt(0));
        else if (pLesson)
            for (CObject* p : pLesson->m_lstKarty) cards.AddTail(p);
        if (!cards.IsEmpty()) m_doc.ConvertSingleDoubleLessons(nValue, &cards, nullptr, true);
        m_doc.UpdateAllViews(0);
    }
    return true;
}

// --- the panel menu ------------------------------------------------------------------------------------------

void CPuxView::ShowPanelMenu(CPoint point) {
    CRok* pRok = m_doc.m_pRok;
    if (!pRok) return;
    CRadSelector& selector = m_doc.m_Selector;
    CPopupMenu menu;
    menu.AddCommand(kCardPaneMenuAll, "#1607")->Check(selector.m_nMode == 0 && selector.m_nClassFilter == 0);
    menu.AddSeparator();
    struct SKind {
        int nMode;
        const char* pszSingular;
        const char* pszPlural;
    };
    static const SKind kKinds[4] = {
        {1, "#1035", "#1026"}, {2, "#1048", "#1676"}, {4, "#1011", "#1678"}, {3, "#1092", "#1679"}};
    for (const SKind& kind : kKinds) {
        const CFastObList* pRecords = CardPaneTabRecords(*pRok, kind.nMode);
        // The singular text is used for exactly one record; an empty list takes the plural.
        CPopupMenu* pSub =
            menu.AddSubmenu(TranslateText(pRecords->GetCount() == 1 ? kind.pszSingular : kind.pszPlural));
        if (pSub->m_pOwnerItem) pSub->m_pOwnerItem->Check(selector.m_nMode == kind.nMode);
        // This is the list of the mode in force, so the ticks show the current selection and not
        // choices left over in another mode's list.
        const CObList* pChosen = selector.GetListByMode();
        for (CObject* p : *pRecords)
            pSub->AddCommand(kCardPaneMenuRecord, CardPaneRecordName(p), p)->Check(pChosen && pChosen->Contains(p));
    }
    // The class filter: one bit a class of the year (the first 64), none for every class.
    menu.AddSeparator();
    CPopupMenu* pFilter = menu.AddSubmenu(TranslateText("#3508"));
    if (pFilter->m_pOwnerItem) pFilter->m_pOwnerItem->Check(selector.m_nClassFilter != 0);
    pFilter->AddCommand(kCardPaneMenuClassFilter, "#1868")->Check(selector.m_nClassFilter == 0);
    pFilter->AddSeparator();
    // Bit i belongs to the class at place i of the year's list, so the filter depends on that
    // order. Classes from the 65th on have no bit and are not offered.
    for (int i = 0; i < pRok->m_lstTriedy.GetCount() && i < 64; ++i) {
        CObject* pTrieda = pRok->m_lstTriedy.GetAt(i);
        CPopupMenuItem* pItem = pFilter->AddCommand(kCardPaneMenuClassFilter, CardPaneRecordName(pTrieda), pTrieda);
        // Stored one higher than the bit, so that zero or less can mean "all classes" in the
        // handler. The third class has i = 2, stores 3, and choosing it switches bit 2, which is
        // the value 4.
        pItem->m_nExtra1 = i + 1;
        pItem->Check((selector.m_nClassFilter >> i & 1U) != 0);
    }
    menu.AddSeparator();
    menu.AddCommand(kCardPaneMenuGenerate);
    // The selection's placed cards.
    CFastObList lessons;
    CTriedyView* pGrid = GetGridView();
    // The lessons are gathered before the menu opens, because the number of placed cards appears
    // in it. The same lists are then used by the lock, unlock, unplace and generate commands, so
    // these act on the selection that the menu described.
    selector.GetLessons(lessons, pGrid ? pGrid->GetLessonFlags() : 0);
    std::vector<CKarta*> placed;
    for (CObject* pLesson : lessons)
        for (CObject* p : static_cast<CHodina*>(pLesson)->m_lstKarty)
            if (static_cast<CKarta*>(p)->IsPlaced()) placed.push_back(static_cast<CKarta*>(p));
    if (!placed.empty()) {
        menu.AddSeparator();
        CPopupMenu* pCards = menu.AddSubmenu(TranslateText("#3578") + " (" + std::to_string(placed.size()) + ")");
        pCards->SetItemIcon(pCards->AddCommand(kCardPaneMenuUnlock, "#1619")->m_nId, "unlock");
        pCards->SetItemIcon(pCards->AddCommand(kCardPaneMenuLock, "#1618")->m_nId, "lock");
        pCards->AddSeparator();
        pCards->AddCommand(kCardPaneMenuUnplace, "#1025");
    }
    menu.AddSeparator();
    menu.AddCommand(kCardPaneMenuGroupParallel, "#3620")->Check(m_bGroupParallel);

    CPopupMenuItem* pChosen = TrackPopup(menu, point);
    if (!pChosen) return;
    switch (pChosen->m_nValue) {
    case kCardPaneMenuRecord:
        // Clearing first makes the chosen record replace the selection rather than join it.
        selector.Clear(true);
        selector.AddObject(pChosen->m_pData);
        m_doc.UpdateAllViews(15);
        break;
    case kCardPaneMenuAll:
        selector.Clear(true);
        m_doc.UpdateAllViews(15);
        break;
    case kCardPaneMenuClassFilter:
        // "All classes" clears the filter; a class switches its bit.
        if (pChosen->m_nExtra1 <= 0)
            selector.m_nClassFilter = 0;
        else
            selector.m_nClassFilter ^= std::uint64_t{1} << (pChosen->m_nExtra1 - 1);
        // The filter decides which entries the panel lists, so marking them dirty makes sure they
        // are built anew and not reused.
        m_bItemsDirty = true;
        m_doc.UpdateAllViews(15);
        break;
    case kCardPaneMenuGroupParallel:
        m_bGroupParallel = !m_bGroupParallel;
        m_bItemsDirty = true;
        // Grouping changes only how this panel shows its entries, so the other views are not told.
        InvalidateRect(m_rectPanel);
        break;
    case kCardPaneMenuUnlock:
    case kCardPaneMenuLock:
    case kCardPaneMenuUnplace:
        for (CKarta* pKarta : placed) {
            // The card's area has to be marked before the change: once the card is unplaced, its
            // old position in the grid is no longer known.
            if (pGrid) pGrid->InvalidateCardRects(pKarta);
            if (pChosen->m_nValue == kCardPaneMenuUnplace)
                UnplaceKarta(pKarta);
            else
                pKarta->m_nLocked = pChosen->m_nValue == kCardPaneMenuLock ? 1 : 0;
        }
        // Called once after the loop, so that undo takes back the whole batch in one step.
        CommitCardChange();
        break;
    case kCardPaneMenuGenerate: {
        // The selection's lessons, then the open course requests that wait for them.
        CObList objects;
        for (CObject* p : lessons) objects.AddTail(p);
        std::vector<CHodina*> selected;
        for (CObject* p : lessons) selected.push_back(static_cast<CHodina*>(p));
        // The built items belong to this loop, which deletes each one after taking its requests.
        // The requests themselves are only pointed to and stay alive for the generation.
        for (CPuxViewMHodina* pItem : BuildRequestItems(selected)) {
            for (CZiakPredmet* pRequest : pItem->m_requests) objects.AddTail(pRequest);
            delete pItem;
        }
        m_doc.GenerateForObjects(&objects);
        break;
    }
    default: break;
    }
}

// --- the floating timetable window ---------------------------------------------------------------------

void CPuxView::CloseFloating(bool bRemember) {
    if (!m_pFloating) return;
    // The time lets ToggleFloating ignore a click that comes right after the closing.
    // OpenFloatingFor passes false, because it opens another window straight away.
    if (bRemember) m_floatingClosed = std::chrono::steady_clock::now();
    m_bFloatingShown = false;
    m_doc.m_bFloatingShown = false;
    m_pFloating->ShowWindow(false);
    // The window may be closing from one of its own events: it goes once they are done.
    std::shared_ptr<IMainWindowHost> pHost = GetMainWindowHost();
    if (pHost && pHost->HasMainWindow()) {
        // Releasing empties m_pFloating at once, so a new window can be stored while the old one
        // still waits. The posted callback does nothing itself; it only holds the last reference,
        // and the window is destroyed when the callback is dropped.
        auto pGone = std::shared_ptr<CPuxvrhWnd>(m_pFloating.release());
        pHost->PostDelayed(0, [pGone] {});
    } else {
        // Without a main window there is nowhere to post to, so the window is destroyed
        // immediately.
        m_pFloating.reset();
    }
}

void CPuxView::ToggleFloating(CPoint point) {
    if (m_pFloating) {
        CloseFloating(true);
        return;
    }
    const auto elapsed = std::chrono::steady_clock::now() - m_floatingClosed;
    // Without this wait, a click on the header that has just closed the window by way of its own
    // close handler would open it again.
    if (elapsed <= std::chrono::milliseconds(kReopenDelayMs)) return;
    const std::shared_ptr<IMainWindowHost> pHost = GetMainWindowHost();
    const CRect main = pHost ? pHost->GetMainWindowScreenRect() : CRect();
    const CPoint click = ClientToScreen(point);
    // The window is 600 wide, starts 50 right of the main window's left edge and is 380 high,
    // ending 10 above the click: a click at screen height 500 gives 110 to 490.
    m_pFloating =
        std::make_unique<CPuxvrhWnd>(&m_doc, main.left + 50, click.y - 390, main.left + 650, click.y - 10, this);
    m_pFloating->m_fnClose = [this] { CloseFloating(true); };
    // The print handler is passed on only if the view has one; otherwise the window's own stays
    // unset.
    if (m_fnPrint) m_pFloating->m_fnPrint = [this](bool bPrint) { m_fnPrint(m_doc, bPrint); };
    m_pFloating->ShowWindowAt();
    m_bFloatingShown = true;
    m_doc.m_bFloatingShown = true;
}

void CPuxView::OpenFloatingFor(CObject* pRecord, const CRect& screen) {
    const int nKind = CRadSelector::GetModeOfRecord(pRecord);
    // A record whose kind has no print kind is refused before the open window is closed, so a
    // window already shown stays as it is.
    if (CPuxvrhWnd::GetPrintKind(nKind) < 0) return;
    CloseFloating(false);
    m_pFloating = std::make_unique<CPuxvrhWnd>(&m_doc, screen.left, screen.top, screen.right, screen.bottom, this);
    // The record is set before the window is shown, so that it appears with the right timetable
    // from the start.
    m_pFloating->SetRecord(nKind, pRecord);
    m_pFloating->m_fnClose = [this] { CloseFloating(true); };
    if (m_fnPrint) m_pFloating->m_fnPrint = [this](bool bPrint) { m_fnPrint(m_doc, bPrint); };
    m_pFloating->ShowWindowAt();
    m_bFloatingShown = true;
    m_doc.m_bFloatingShown = true;
}
