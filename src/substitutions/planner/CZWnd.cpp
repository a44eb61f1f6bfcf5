/*
 * Drives the planner window: a table of objects, panels with candidates and related timetables,
 * and a print preview that takes the place of both. m_nMode decides what FillList puts into the
 * table, and a row's item data is a plain pointer to a document object whose class follows from
 * the mode. Ribbon ids enter through OnFrameCommand, mouse and keys through the event handlers,
 * and many of them meet in ExecuteCommand. An edit changes the document, then calls Save, then
 * Refresh, which refills, sorts, reselects and updates the panels; code that deletes objects has
 * to refresh before their rows are used again.
 */
#include "substitutions/planner/CZWnd.h"

#include <algorithm>

#include "core/CFastObList.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CDC.h"
#include "platform/Dialog.h"
#include "platform/DialogControl.h"
#include "platform/DialogMenu.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/TaskDialog.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplMan.h"
#include "substitutions/SuplPrint.h"
#include "substitutions/SuplPuxMan.h"
#include "substitutions/planner/ZPanels.h"

namespace {

// Used for the cells of cancelled rows. The three colour parts are equal, so their byte order does
// not matter.
constexpr COLORREF kPlannerGrey = 0xA0A0A0;

// In ascending order clashes come first (0), then open records (1), then the remaining states (2),
// with settled ones last (3), so the rows that need work gather at the top when sorted by state.
int PlannerStateSortNumber(int nState) {
    switch (nState) {
    case SuplOpen: return 1;
    case SuplSettled: return 3;
    case SuplConflict: return 0;
    default: return 2;
    }
}

// Gives the name of the picture for the state column. A warning containing "++" wins over the
// state, so such a record shows "spojene" even when its state is SuplConflict.
const char* PlannerStateName(const CRurazuriziAbstract& r) {
    if (r.m_strWarning.find("++") != std::string::npos) return "spojene";
    switch (r.m_nState) {
    case SuplSettled: return "vyriesene";
    case SuplConflict: return "kolizia";
    case 3: return "chyba_ucebna";
    default: return "nezadane";
    }
}

}  // namespace

// There are eight sort orders, one for each mode value from 0 to 7; Refresh clamps the mode to
// that range before it indexes them. Column 1 in the entry below is the period column that
// FillList sets up.
CZWnd::CZWnd(CSuplDoc& doc, IZPlannerActions& actions) : m_doc(doc), m_actions(actions), m_sortColumns(8) {
    // The day's substitutions are ordered by their period unless the user sorts otherwise.
    m_sortColumns[PlannerSubstitutions] = {{1, 1}};
}

CZWnd::~CZWnd() {
    // Set before the tree is destroyed: the event handlers test this flag first, so an event that
    // arrives during the teardown does not reach components that are going away.
    m_bClosing = true;
    m_pRoot.reset();
}

// Tries the wanted skin first, then the listed ones until one loads, and answers false when none
// does. The tree is built only once a skin is there, because the backgrounds are made from it.
bool CZWnd::Initialize(const std::string& skinName) {
    m_pSkin = std::make_unique<CZSkin>();
    bool bLoaded = m_pSkin->Load(skinName);
    if (!bLoaded) {
        std::vector<std::string> names;
        CZSkin::ListSkinNames(names);
        for (const std::string& name : names)
            if ((bLoaded = m_pSkin->Load(name))) break;
    }
    if (!bLoaded) {
        // Without a skin the planner cannot draw itself; the message says so and nothing opens.
        m_pSkin.reset();
        tyvBox("Error occurred while loading skin - no correct skin available", "", MB_OK | MB_ICONERROR);
        return false;
    }
    m_nMode = PlannerAbsences;
    BuildComponentTree();
    // Without a timetable for the current day the planner opens on the list of versions and fills
    // it at once. Otherwise no list is filled here.
    if (!m_doc.GetVersionForDay(-1)) {
        m_nMode = PlannerVersions;
        Refresh(true);
    }
    return true;
}

bool CZWnd::ChangeSkin(const std::string& skinName) {
    // Loaded into a separate object first, so a name that fails to load leaves the present skin
    // and component tree as they are.
    auto pSkin = std::make_unique<CZSkin>();
    if (!pSkin->Load(skinName)) return false;
    m_pSkin = std::move(pSkin);
    // The components hold backgrounds made from the previous skin, so the whole tree is built
    // again and not merely redrawn.
    BuildComponentTree();
    Refresh(true);
    return true;
}

// Builds the components from the inside out. m_pRoot is the one owning pointer this class keeps;
// m_pTable, m_pCandidates, m_pTitle and m_pCriteria point into its tree and are valid until the
// next build, so no pointer to a component may be kept across a change of skin.
void CZWnd::BuildComponentTree() {
    m_pRoot.reset();
    m_pTable = nullptr;
    m_pCandidates = nullptr;
    auto* pRoot = new CZLayout(this);
    m_crListBackground = m_pSkin ? m_pSkin->GetColor("pozadie_zosit") : 0;
    m_pTable = new CZTable(this, m_list, "tabulka_zosit");
    m_pTable->SetBackground(CPozadie::FromColor(m_crListBackground));
    // The table asks for picture files through this callback at the time it needs them, so it
    // depends on m_actions still being there.
    m_pTable->m_fnImagePath = [this](const std::string& name) { return m_actions.GetImagePath(name); };
    m_list.LoadFromSkin(m_pSkin.get(), m_pTable->m_strName);
    auto* pTableMargin = new CZMarginLayout(this);
    pTableMargin->PlaceChild(0, m_pTable);
    pTableMargin->m_configuredMin = CSize(33, 39);
    pTableMargin->SetPreferredSize(393, 39);

    auto* pRight = new CZLayout(this);
    pRight->SetBackground(std::make_unique<CPozadie>(m_pSkin.get(), "kto_suplovat_okolo"));
    m_pCandidates = new CZKtoSuplList(this);
    m_pCandidates->m_nPeriodCount = GetPeriodCount();
    m_pCandidates->SetBackground(std::make_unique<CPozadie>(m_pSkin.get(), "kto_suplovat"));
    m_pTitle = new CZNazovHodiny(this);
    m_pTitle->SetBackground(std::make_unique<CPozadie>(m_pSkin.get(), "nazov_hodiny"));
    auto* pInner = new CZLayout(this);
    pInner->AddChild(m_pTitle);
    pInner->AddChild(m_pCandidates);
    pInner->m_nRequest2 = -1;
    auto* pInnerMargin = new CZMarginLayout(this);
    pInnerMargin->PlaceChild(0, pInner);
    pInnerMargin->m_nLeft = 1;
    pInnerMargin->m_nBottom = 1;
    m_pCriteria = new CZKriteriaPanel(this, m_pCandidates);
    m_pCriteria->SetBackground(std::make_unique<CPozadie>(m_pSkin.get(), "kriteria"));
    pRight->AddChild(pInnerMargin);
    pRight->AddChild(m_pCriteria);
    pRight->m_nRequest1 = 7;
    pRight->m_nRequest2 = 4;
    pRight->m_bNoBar = false;
    pRight->LoadSplitter();

    pRoot->AddChild(pTableMargin);
    pRoot->AddChild(pRight);
    pRoot->m_bHorizontalBar = false;
    pRoot->m_nRequest1 = 3;
    pRoot->m_nRequest2 = 1;
    pRoot->m_bNoBar = false;
    pRoot->LoadSplitter();
    // Handed over only when the tree is complete, because Layout does nothing while m_pRoot is
    // null. The sizes are worked out before the Layout call, which relies on the minimum size.
    m_pRoot.reset(pRoot);
    pRoot->CalcPreferredSize();
    pRoot->CalcMinSize();
    Layout();
}

// A window smaller than the tree's minimum does not squeeze the components: the rectangle is
// widened beyond the window and the rest is cut off. With a client width of 300 and a minimum of
// 500 the tree is laid out 500 wide.
void CZWnd::Layout() {
    if (!m_pRoot) return;
    CRect r = GetClientRect();
    if (!m_pRoot->IsMinKnown()) m_pRoot->CalcMinSize();
    r.right = std::max(r.right, r.left + m_pRoot->m_minSize.cx);
    r.bottom = std::max(r.bottom, r.top + m_pRoot->m_minSize.cy);
    m_pRoot->SetRect(r);
}

// At most 32 periods are shown, and 32 is also the answer without a timetable: 12 periods give 12,
// 40 give 32.
int CZWnd::GetPeriodCount() const {
    const CRok* pRok = m_doc.GetRokForDay(-1);
    return pRok ? std::min(32, pRok->GetPeriodCount()) : 32;
}

// Finds the look of a column or creates it with its default widths. Looks outlive the list's
// columns, which FillList deletes, so a width or a short-name choice is still there when the user
// returns to a list. The returned pointer stays valid while m_looks grows, since the vector holds
// unique_ptrs.
CZColumnLook* CZWnd::GetColumnLook(int nListType, int nKind) {
    for (auto& p : m_looks)
        if (p->m_nListType == nListType && p->m_nKind == nKind) {
            if (nListType == 1 && nKind == 8) p->m_strBitmapSet = "stav_vyriesenia";
            return p.get();
        }
    auto p = std::make_unique<CZColumnLook>();
    p->m_nListType = nListType;
    p->m_nKind = nKind;
    p->m_nOrder = nKind;
    if (nKind == 0) p->m_nWidth = 40;
    // The list type is the mode's number, and type 1 is the list of substitutions. Widths set here
    // are starting values; StoreColumnWidths overwrites them later.
    if (nListType == 1) {
        if (nKind == 1 || nKind == 5) p->m_nShortNames = 0;
        if (nKind == 3) p->m_nWidth = 90;
        if (nKind == 8) {
            p->m_nWidth = 25;
            p->m_strBitmapSet = "stav_vyriesenia";
        }
    } else if (nListType == 2 || nListType == 3) {
        // The comma puts both assignments under the one condition.
        if (nKind == 1) p->m_nWidth = 200, p->m_nAlign = 3;
        if (nKind == 2) p->m_nWidth = 100;
        if (nKind == 3) p->m_nWidth = 300;
    } else if (nListType == 4 || nListType == 5) {
        if (nKind == 1) p->m_nWidth = 200, p->m_nAlign = 3;
    } else if (nListType == 6) {
        if (nKind == 1) p->m_nWidth = 300;
    } else if (nListType == 7) {
        if (nKind == 1) p->m_nWidth = 200, p->m_nAlign = 3;
        if (nKind == 2) p->m_nWidth = 150;
    }
    m_looks.push_back(std::move(p));
    return m_looks.back().get();
}

// --- the list ----------------------------------------------------------------------------------------

void CZWnd::FillList() {
    // Rows are always filled afresh. Columns are deleted too, except when the list of
    // substitutions is refilled in the same mode: there they stay, and the column helper below
    // skips the places that already have a look.
    m_list.ClearRows();
    if (m_nMode != m_nLastFilledMode || m_nMode != PlannerSubstitutions) m_list.DeleteAllColumns();
    // The place in the list and the kind that selects the look are separate numbers: in the list
    // of substitutions place 1 shows kind 0 and place 8 shows kind 6. Code that works with a
    // column has to know which of the two it holds.
    auto column = [this](int nIndex, int nKind, const std::string& header, int nCellKind = ZCellText) {
        if (nIndex < m_list.GetColumnCount() && m_list.Column(nIndex).m_pLook) return;
        m_list.AddColumn(nIndex, header, GetColumnLook(m_nMode, nKind));
        m_list.Column(nIndex).m_nCellKind = nCellKind;
    };
    // Makes an existing column clickable. With a second picture it is a check cell, with null a
    // button; the code is what OnLButtonDown passes to ExecuteCommand together with the row's
    // object.
    auto check = [this](int nIndex, int nCode, const char* pictureA, const char* pictureB) {
        CZList::SColumn& c = m_list.Column(nIndex);
        c.m_nCellKind = pictureB ? ZCellCheck : ZCellButton;
        c.m_nCode = nCode;
        c.m_strPictureA = pictureA;
        c.m_strPictureB = pictureB ? pictureB : "";
    };
    switch (m_nMode) {
    case PlannerSubstitutions:
        column(0, 8, " ", ZCellImage);
        column(1, 0, TranslateText("#2096"));
        column(2, 1, TranslateText("#1995"));
        column(3, 2, TranslateText("#2097"));
        column(4, 3, TranslateText("#1865"));
        column(5, 4, TranslateText("#1997"));
        column(6, 5, TranslateText("#2090"));
        column(7, 7, TranslateText("#1092"));
        column(8, 6, TranslateText("#2099"));
        // A closed room's name ("Computer room 2") is longer than a teacher's.
        m_list.Column(2).m_bFitTexts = true;
        GetColumnLook(1, 3)->m_nShortNames = 1;
        FillSubstitutionRows();
        break;
    case PlannerReasons:
    case PlannerTypes: {
        // Reasons and types share one layout and differ in the list they come from. The row keeps
        // only a void pointer, so later code has to cast it according to the mode that filled the
        // list.
        const bool bReasons = m_nMode == PlannerReasons;
        column(0, 0, "", ZCellImage);
        column(1, 1, TranslateText("#2100"));
        column(2, 2, TranslateText("#2101"));
        column(3, 3, TranslateText("#2099"));
        column(4, 4, TranslateText("#2693"));
        const std::size_t n = bReasons ? m_doc.m_reasons.size() : m_doc.m_types.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int r = static_cast<int>(i);
            std::string name, shortName, third;
            int nNumber = 0;
            void* pData = nullptr;
            if (bReasons) {
                const auto& p = m_doc.m_reasons[i];
                name = p->m_strName, shortName = p->m_strShortName, third = p->m_strSecondText, nNumber = p->m_nPoints;
                pData = p.get();
            } else {
                const auto& p = m_doc.m_types[i];
                name = p->m_strName, shortName = p->m_strShortName, third = p->m_strSecondText, nNumber = p->m_nPoints;
                pData = p.get();
            }
            m_list.SetCellText(r, 0, bReasons ? "reason_absence" : "subst_type");
            m_list.SetItemData(r, pData);
            m_list.SetCellText(r, 1, name);
            m_list.SetCellText(r, 2, shortName);
            m_list.SetCellText(r, 3, third);
            m_list.SetCellText(r, 4, std::to_string(nNumber));
            // The number is given beside the text because as text "10" would sort before "9".
            m_list.SetSortNumber(r, 4, nNumber);
        }
        // The message row has no item data. Handlers take the missing pointer as "no object", and
        // EditItem uses it to offer a new item instead.
        if (n == 0) m_list.SetCellText(0, 0, TranslateText(bReasons ? "#2074" : "#2075"));
        break;
    }
    case PlannerSubjects: {
        column(0, 0, "", ZCellImage);
        column(1, 1, TranslateText("#1664"));
        column(2, 2, TranslateText("#2107"));
        check(2, 12, "ok", "no");
        const CRok* pRok = m_doc.GetRokForDay(-1);
        int r = 0;
        for (const auto& p : m_doc.m_subjects) {
            const CPredmet* pCounterpart = p->Resolve(pRok);
            // A subject without a counterpart in the current day's timetable gets no row, which is
            // why the row number is counted separately from the place in m_subjects.
            if (!pCounterpart) continue;
            m_list.SetCellText(r, 0, "subject");
            m_list.SetItemData(r, p.get());
            m_list.SetCellText(r, 1, p->m_strName);
            // Only the value 1 is shown as checked; command 12 turns anything else into 1.
            m_list.SetCellCheck(r, 2, p->m_nMergeAllowed == 1);
            ++r;
        }
        break;
    }
    case PlannerTeachers: {
        column(0, 0, "", ZCellImage);
        column(1, 1, TranslateText("#2104"));
        column(2, 2, TranslateText("#1474"));
        check(2, 14, "ok", "no");
        // The teacher's time off, a button of its own in every row.
        column(3, 4, TranslateText("#1471"));
        check(3, 16, "timeoff", nullptr);
        column(4, 3, TranslateText("#3848"));
        // The lesson counts are brought up to date before the loop reads m_nLessonCount for the
        // fifth column.
        m_doc.UpdateTeacherSubstitutionStats();
        int r = 0;
        for (const auto& p : m_doc.m_teachers) {
            m_list.SetCellText(r, 0, "teacher");
            m_list.SetItemData(r, p.get());
            m_list.SetCellText(r, 1, p->m_strName);
            m_list.SetCellCheck(r, 2, p->m_nMaySubstitute == 1);
            m_list.SetCellText(r, 4, std::to_string(p->m_nLessonCount));
            m_list.SetSortNumber(r, 4, p->m_nLessonCount);
            ++r;
        }
        break;
    }
    case PlannerVersions: {
        column(0, 0, "", ZCellImage);
        column(1, 1, TranslateText("#2103"));
        column(2, 2, TranslateText("#2102"));
        column(3, 3, TranslateText("#1502"));
        int r = 0;
        for (const auto& p : m_doc.m_versions.m_versions) {
            m_list.SetCellText(r, 0, "puxvrh");
            m_list.SetSortNumber(r, 0, 1);
            m_list.SetItemData(r, p.get());
            m_list.SetCellText(r, 1, p->m_strName);
            m_list.SetCellText(r, 2, m_doc.DayDateText(p->m_nStartDay) + " - " + m_doc.DayDateText(p->m_nLastDay));
            // Sorted by the number of the first day, so the order follows the calendar and not the
            // way the dates are written.
            m_list.SetSortNumber(r, 2, p->m_nStartDay);
            m_list.SetCellText(r, 3, p->m_strFileName);
            ++r;
        }
        break;
    }
    default: break;
    }
    // Set at the end, so that the test at the top of the next call compares with the mode whose
    // columns are really in the list.
    m_nLastFilledMode = m_nMode;
}

// Evaluates and sorts the day's records, then turns them into rows. The sort works on the
// document's own vector, not on a copy; the records themselves keep their addresses, because the
// vector holds smart pointers that change places.
void CZWnd::FillSubstitutionRows() {
    const int nDay = m_doc.m_nCurrentDay;
    if (!m_doc.IsDayValid(nDay)) return;
    auto& records = m_doc.m_records.Day(nDay);
    // Done before the loop below, which reads the states for the picture and its sort number.
    for (auto& r : records) m_doc.EvaluateRecord(*r);
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return CSuplMan::CompareRecords(*a, *b) < 0; });
    const int nBackgrounds = static_cast<int>(m_list.m_rowBackgrounds.size());
    int row = 0;
    for (auto& p : records) {
        CRurazuriziAbstract& r = *p;
        // Records of kind 0 or below get no row, and those beyond kMaxRows are left out. The row
        // counter moves only for records shown, so it is not the index in records.
        if (r.m_nKind < 1 || row >= CZList::kMaxRows) continue;
        // A record with a negative period counts as cancelled. This changes the record itself and
        // not just its row.
        if (r.m_nPeriod < 0 && !r.m_nCancelled) r.m_nCancelled = 1;
        m_list.SetCellText(row, 0, PlannerStateName(r));
        m_list.SetSortNumber(row, 0, PlannerStateSortNumber(r.m_nState));
        m_list.SetItemData(row, &r);
        const auto* pCard = dynamic_cast<const CRurazuriziSKartou*>(&r);
        m_list.SetCellText(row, 1, pCard ? pCard->GetPeriodText() : std::to_string(r.m_nPeriod));
        // The sort follows the original period, whatever text the cell shows for the lesson.
        m_list.SetSortNumber(row, 1, r.GetOriginalPeriod());
        const CSuplUcitel* pAbsent =
            r.m_pAbsence && r.m_pAbsence->m_nKind == AbsentTeacher ? r.m_pAbsence->m_pUcitel : nullptr;
        const bool bShortAbsent = GetColumnLook(1, 1)->m_nShortNames != 0;
        // The short name is used only for an absent teacher who has one and while the column is
        // switched to short names. Other absentees are shown by GetAbsenteeName, and a record
        // without an absence shows "-".
        m_list.SetCellText(row, 2,
                           r.m_pAbsence ? (pAbsent && bShortAbsent && !pAbsent->m_strShortName.empty()
                                               ? pAbsent->m_strShortName
                                               : r.m_pAbsence->GetAbsenteeName())
                                        : std::string("-"));
        std::string classes, subject;
        // Class and subject come from one of three sources: the lesson of the record's card, the
        // fixed texts for a duty, or the record's description. The subject prefers the short name
        // and falls back to the full one.
        if (const CKarta* k = pCard ? pCard->GetKarta() : nullptr; k && k->m_pHodina) {
            classes = k->m_pHodina->GetTriedaAndSkupinaText();
            if (const CPredmet* s = k->m_pHodina->m_pPredmet)
                subject = s->m_strShortName.empty() ? s->m_strName : s->m_strShortName;
        } else if (r.IsDuty()) {
            // A duty has no class; its subject is the duty itself. Its description (break,
            // teacher, place and substitute) repeated the other columns and was cut off.
            classes = "-";
            subject = TranslateText("#3294");
        } else {
            subject = r.GetDescription();
        }
        m_list.SetCellText(row, 3, classes);
        m_list.SetCellText(row, 4, subject);
        // A cancelled row gets one text in the type column, while the cells for the substitute and
        // the room stay blank, whatever the record still holds.
        if (r.m_nCancelled) {
            m_list.SetCellText(row, 5, TranslateText("#2044"));
        } else {
            m_list.SetCellText(row, 5, r.m_pType ? r.m_pType->m_strShortName : std::string());
            m_list.SetCellText(row, 6, r.GetSubstituteText(true));
            if (r.m_pUcebna)
                m_list.SetCellText(
                    row, 7, r.m_pUcebna->m_strShortName.empty() ? r.m_pUcebna->m_strName : r.m_pUcebna->m_strShortName);
        }
        m_list.SetCellText(row, 8, r.m_strNote);
        // Chooses the row's background: 1 for an absent room, 2 for a record without an absence, 3
        // for a duty without an absence, otherwise 0. A number the skin has no background for
        // falls back to 0, so with two backgrounds a duty without an absence is drawn with 0.
        const int nState = r.m_pAbsence ? (r.m_pAbsence->m_nKind == AbsentRoom && nBackgrounds > 1 ? 1 : 0)
                                        : (r.IsDuty() ? (nBackgrounds > 3 ? 3 : 0) : (nBackgrounds > 2 ? 2 : 0));
        m_list.SetRowState(row, nState);
        // Grey covers columns 1 to 5 of a cancelled row, from the period to the type. The state
        // picture and columns 6 to 8 get 0.
        for (int c = 0; c <= 8; ++c)
            m_list.SetCellColour(row, c, r.m_nCancelled && c >= 1 && c <= 5 ? kPlannerGrey : 0);
        ++row;
    }
    // The text goes into column 2 because column 0 holds pictures. The row has no item data, so
    // GetSelectedRecord answers null for it.
    if (row == 0) {
        m_list.SetCellText(0, 0, "");
        m_list.SetCellText(0, 2, TranslateText("#2070"));
    }
}

// Refills the list and selects the same object again, wherever it now stands. With bRedraw false
// neither the panels nor the window are updated, which lets the undo command choose its row first
// and update them once afterwards.
void CZWnd::Refresh(bool bRedraw) {
    if (m_pTable) m_pTable->m_bBusy = true;
    // The selection is remembered as a pointer, since sorting and refilling move rows. It is only
    // compared and not followed, so it may belong to an object that has just been deleted.
    void* pSelected = m_list.GetItemData(m_list.m_nSelected);
    FillList();
    m_list.m_sortColumns = m_sortColumns[static_cast<std::size_t>(std::clamp(m_nMode, 0, 7))];
    m_list.Sort();
    for (int r = 0; r < m_list.GetRowCount(); ++r)
        if (pSelected && m_list.GetItemData(r) == pSelected && m_pTable) m_pTable->SelectRow(r);
    if (m_pTable) m_pTable->m_bBusy = false;
    if (bRedraw) {
        Invalidate();
        UpdatePanels();
    }
    // The ribbon's object drop-downs follow the current day's version.
    if (m_onObjectLists) {
        SObjectLists lists = GetObjectLists();
        // The callback runs only when the names differ from those last shown, so an ordinary
        // refresh does not rebuild the drop-downs.
        if (!(lists == m_objectListsShown)) {
            m_objectListsShown = std::move(lists);
            m_onObjectLists(m_objectListsShown);
        }
    }
}

CRurazuriziAbstract* CZWnd::GetSelectedRecord() const {
    // In the other modes the item data point to other classes, so the mode has to be tested before
    // the cast. The result is also null when no row or the message row is selected.
    if (m_nMode != PlannerSubstitutions) return nullptr;
    return static_cast<CRurazuriziAbstract*>(m_list.GetItemData(m_list.m_nSelected));
}

// Rebuilds what depends on the selected row: the ranked candidates, the title and up to three
// related timetables. The candidate list and its scroll position start afresh each time, so an
// index into m_candidateRows must not be kept across a call.
void CZWnd::UpdatePanels() {
    if (!m_pCandidates) return;
    m_candidateRows.clear();
    m_nCandidate = -1;
    m_pCandidates->m_nTopRow = 0;
    CRurazuriziAbstract* pRecord = GetSelectedRecord();
    // The other lists have no candidates: the title and the three grids are emptied, so they stop
    // pointing to a record of the day.
    if (m_nMode != PlannerSubstitutions) {
        m_pCandidates->m_strMessage.clear();
        if (m_pTitle) m_pTitle->m_pRecord = nullptr;
        for (int i = 0; i < 3; ++i) {
            m_pCandidates->GetGrid(i)->m_pTrieda = nullptr;
            m_pCandidates->GetGrid(i)->Fill();
        }
        Layout();
        Invalidate();
        return;
    }
    // Set while the candidates and grids are replaced and cleared before the layout, so the panel
    // can tell that its contents are half built.
    m_pCandidates->m_bRefilling = true;
    const int nPeriods = GetPeriodCount();
    m_pCandidates->m_nPeriodCount = nPeriods;
    if (!pRecord) {
        // The message stands only for a day without absences; when there are absences but no row
        // is selected, the panel stays blank.
        m_pCandidates->m_strMessage = m_doc.CollectAbsencesForDay(-1).empty() ? TranslateText("#2070") : std::string();
    } else {
        m_doc.UpdateTeacherSubstitutionStats();
        // The teachers' figures are updated before the candidates are built, so that both come
        // from the same state of the records.
        m_candidateRows = BuildCandidatesFor(m_doc, *pRecord);
        // A cancelled lesson needs nobody: no candidate is suggested (a click still shows one's figures).
        if (!m_candidateRows.empty() && !pRecord->m_nCancelled) m_nCandidate = 0;
        m_pCandidates->m_strMessage.clear();
    }
    // The related timetables: one grid per class of the record's lesson, at most three.
    std::vector<CSuplTrieda*> classes;
    // The cast gives null for a null record as well, so without a selection no class is collected.
    // Each group of the lesson leads to its class, and a class is taken once: two groups of 5.A
    // and one of 5.B fill two grids, and the third is emptied below.
    if (const auto* pCard = dynamic_cast<const CRurazuriziSKartou*>(pRecord))
        if (const CKarta* k = pCard->GetKarta(); k && k->m_pHodina)
            for (CObject* g : k->m_pHodina->m_lstSkupiny)
                if (const CTrieda* t = static_cast<CSkupina*>(g)->m_pTrieda)
                    if (CSuplTrieda* s = m_doc.FindSuplTriedaByName(t->m_strName);
                        s && std::find(classes.begin(), classes.end(), s) == classes.end() && classes.size() < 3)
                        classes.push_back(s);
    for (int i = 0; i < 3; ++i) {
        CZSuvisPuxvrh* g = m_pCandidates->GetGrid(i);
        g->m_nPeriodCount = nPeriods;
        g->m_pRecord = i < static_cast<int>(classes.size()) ? pRecord : nullptr;
        g->m_pTrieda = i < static_cast<int>(classes.size()) ? classes[static_cast<std::size_t>(i)] : nullptr;
        g->Fill();
        // Moves are proposed for a record that still needs a solution and for a cancelled one,
        // even if that counts as settled.
        if (pRecord && g->m_pTrieda && (pRecord->m_nState != SuplSettled || pRecord->m_nCancelled)) g->ProposeMoves();
    }
    if (m_pTitle) m_pTitle->m_pRecord = pRecord;
    m_pCandidates->m_bRefilling = false;
    Layout();
    Invalidate();
}

void CZWnd::OnListSelectionChanged() { UpdatePanels(); }

void CZWnd::ShowSubstitutions() {
    m_nMode = PlannerSubstitutions;
    Refresh(true);
}

// Searches from the row after the selected one and wraps round: with 5 rows and row 3 selected it
// looks at 4, 0, 1, 2 and 3. Without a selection (-1) it begins at row 0. The early return also
// covers an empty list, so the remainder is not taken by 0.
void CZWnd::SelectNextUnsettled() {
    if (m_nMode != PlannerSubstitutions || AreAllSettled()) return;
    const int n = m_list.GetRowCount();
    for (int step = 1; step <= n; ++step) {
        const int r = (m_list.m_nSelected + step) % n;
        const auto* p = static_cast<CRurazuriziAbstract*>(m_list.GetItemData(r));
        if (p && p->m_nState != SuplSettled) {
            m_pTable->SelectRow(r);
            OnListSelectionChanged();
            return;
        }
    }
}

// Rows without an object do not count, so a list that holds only its message row is all settled.
bool CZWnd::AreAllSettled() const {
    for (int r = 0; r < m_list.GetRowCount(); ++r)
        if (const auto* p = static_cast<CRurazuriziAbstract*>(m_list.GetItemData(r)); p && p->m_nState != SuplSettled)
            return false;
    return true;
}

// The weekday stored for the day in the calendar decides, looked up in the table of school days; a
// day outside the calendar is answered with false.
bool CZWnd::IsSchoolDay(int nDay) const {
    if (!m_doc.IsDayValid(nDay)) return false;
    return m_doc.m_schoolDays[static_cast<std::size_t>(m_doc.m_calendar[static_cast<std::size_t>(nDay)].m_nWeekday)];
}

void CZWnd::ShowCalendarSpan() {
    tyvBox(m_doc.DayDateText(0) + " - " + m_doc.DayDateText(m_doc.m_nDayCount - 1), "", MB_OK | MB_ICONINFORMATION);
}

void CZWnd::GoToDay(int nDay) {
    // The day is set before the calls below, which work on the current day. The inner max keeps
    // clamp's bounds in order when the calendar is empty.
    m_doc.m_nCurrentDay = std::clamp(nDay, 0, std::max(0, m_doc.m_nDayCount - 1));
    m_doc.m_nDaySelection = -1;
    m_doc.UpdateTeacherSubstitutionStats();
    m_doc.RebuildDayRecords(m_doc.m_nCurrentDay);
    // Row numbers of the day left behind mean nothing on the new one, so the selection is dropped
    // before Refresh could look for the old row's object.
    m_list.m_nSelected = -1;
    Refresh(true);
}

void CZWnd::PreviousDay() {
    if (m_doc.m_nDayCount <= 0) return;
    int d = m_doc.m_nCurrentDay;
    if (d <= 0) {
        // Before the first day comes the last: the school year's span says where it wraps.
        ShowCalendarSpan();
        d = m_doc.m_nDayCount - 1;
    }
    // Passes over days without school and stops at day 0, even if that is no school day, so the
    // loop ends in any calendar.
    do {
        --d;
    } while (d > 0 && !IsSchoolDay(d));
    // In a calendar of one day the loop ends at -1, and max brings that back to 0.
    GoToDay(std::max(d, 0));
}

void CZWnd::NextDay() {
    if (m_doc.m_nDayCount <= 0) return;
    int d = m_doc.m_nCurrentDay;
    if (d >= m_doc.m_nDayCount - 1) {
        ShowCalendarSpan();
        d = 0;
    }
    GoToDay(m_doc.NextSchoolDay(d));
}

bool CZWnd::Save() { return m_actions.Save(); }

namespace {

/// The preview's sheet (A4, upright or lying) as wide as the window lets it be, up to a
/// readable size; its foot may be cut off in a low window.
CRect PlannerPreviewSheet(const CRect& client, bool bLandscape) {
    // Leaves 20 pixels on each side and limits the sheet to 840 upright or 1188 lying, which is
    // 840 * 297 / 210. For an upright sheet in a client 1000 wide, 960 is cut to 840, the height
    // becomes 1188 and the left edge 80. Multiplying before dividing keeps the whole-number result
    // exact here.
    const int nWidth = std::clamp(client.Width() - 40, 1, bLandscape ? 1188 : 840);
    const int nHeight = bLandscape ? nWidth * 210 / 297 : nWidth * 297 / 210;
    const int nLeft = client.left + (client.Width() - nWidth) / 2;
    return CRect(nLeft, client.top + 10, nLeft + nWidth, client.top + 10 + nHeight);
}

}  // namespace

// --- commands ----------------------------------------------------------------------------------------

void CZWnd::StoreColumnWidths() {
    // Copies the widths from the list's columns into the looks of the present mode. m_nOrder is
    // the place where a look is expected; one whose place lies beyond the last column gets width
    // 0.
    for (auto& p : m_looks)
        if (p->m_nListType == m_nMode)
            p->m_nWidth = p->m_nOrder < m_list.GetColumnCount() ? m_list.Column(p->m_nOrder).m_nWidth : 0;
}

// Carries out the planner's own command codes, which are not the ribbon's ids. The result matters
// to callers: OnLButtonDown flips a check cell only after true, and several ribbon commands use it
// as the test for a timetable.
bool CZWnd::ExecuteCommand(int nCode, void* pData) {
    if (m_bClosing) return false;
    // Codes 1 and 51, the list of substitutions and the backups, work without a timetable. For the
    // others the user is taken to a new version and the command itself is dropped, with false as
    // the answer even if a timetable was just added.
    if (nCode != 1 && nCode != 51 && m_doc.m_versions.m_versions.empty()) {
        // Nothing can be planned without a timetable: the user is led to the first one.
        tyvBox(TranslateText("#3826"), "", MB_OK);
        m_actions.NewVersion();
        Refresh(true);
        return false;
    }
    // The present widths live in the list's columns, and the command may refill the list and
    // delete those, so they are taken over first.
    StoreColumnWidths();
    // Switches the list. The selection is cleared before the refresh, because a row of the old
    // list does not correspond to a row of the new one.
    auto mode = [this](int nMode) {
        m_nMode = nMode;
        m_list.m_nSelected = -1;
        Refresh(true);
        return true;
    };
    switch (nCode) {
    case 1: ShowSubstitutions(); return true;
    case 2: return mode(PlannerTeachers);
    case 3: return mode(PlannerVersions);
    case 4: return mode(PlannerReasons);
    case 5: return mode(PlannerTypes);
    case 6: return mode(PlannerSubjects);
    case 9: RemoveSelectedItem(); return true;
    case 12:
        if (!pData) return false;
        // A value of 1 becomes 0 and any other becomes 1. The list is not refilled; OnLButtonDown
        // changes the clicked cell after the true below.
        static_cast<CSuplPredmet*>(pData)->m_nMergeAllowed =
            static_cast<CSuplPredmet*>(pData)->m_nMergeAllowed == 1 ? 0 : 1;
        Save();
        return true;
    case 14:
        if (!pData) return false;
        // Works like command 12: the stored value is switched here and the cell in the list by the
        // caller.
        static_cast<CSuplUcitel*>(pData)->m_nMaySubstitute =
            static_cast<CSuplUcitel*>(pData)->m_nMaySubstitute == 1 ? 0 : 1;
        Save();
        return true;
    case 16:
        if (!pData) return false;
        EditTimeOff(static_cast<CSuplUcitel*>(pData));
        return true;
    case 17: EditItem(pData); return true;
    case 21:
    case 23:
    case 31:
    case 33:
        // The report's printout in the print preview, in place of the list and the panels.
        ShowReportPreview(nCode == 21 ? 0 : nCode == 23 ? 1 : nCode == 31 ? 2 : 3);
        // False although the preview was opened; OnFrameCommand ignores it for these codes and
        // reports true itself.
        return false;
    case 35:
    case 36:
    case 38:
    case 39:
        m_actions.Export(nCode);
        Refresh(true);
        return true;
    case 40: EditDayNote(); return true;
    case 41: CopyAbsencesFromPreviousDay(); return true;
    // The argument is a number packed into the pointer, as OnRButtonUp passes it, and must not be
    // followed as an address.
    case 20: ToggleColumnShortNames(static_cast<int>(reinterpret_cast<std::intptr_t>(pData))); return true;
    // Sent when another row was selected. Callers also use it with no timetable loaded, just to
    // get the message at the top of this method.
    case 18:
        if (m_nMode == PlannerSubstitutions && m_doc.GetRokForDay(-1)) UpdatePanels();
        return true;
    // Does nothing of its own. It exists for the test at the top: the ribbon commands for export
    // and printing run it first and go on only if it answers true, meaning there is a timetable.
    case 37: return true;
    case 51:
        // Only notes the wish to reload; the document in use here is not replaced at this point.
        if (m_actions.ShowBackups()) m_bReloadRequested = true;
        return true;
    case 52: {
        // The settings give the criteria their weights, whatever the dialog's answer: its
        // Reset writes the defaults at once, and they are stored (one step of the history)
        // even when the dialog is then cancelled.
        const auto criteria = m_doc.m_criteriaSettings;
        const bool bOk = m_actions.EditSettings();
        m_doc.ApplyCriteriaWeights();
        if (bOk || criteria != m_doc.m_criteriaSettings) Save();
        Refresh(true);
        return true;
    }
    default: return false;
    }
}

// What "new" means follows from the list shown; in a mode without a case nothing is created and
// the list is merely refreshed.
void CZWnd::NewItem() {
    switch (m_nMode) {
    case PlannerTypes: m_actions.NewType(); break;
    case PlannerAbsences:
    case PlannerSubstitutions: m_actions.NewAbsence(); break;
    case PlannerReasons: m_actions.NewReason(); break;
    case PlannerVersions: m_actions.NewVersion(); break;
    default: break;
    }
    Refresh(true);
}

// Deletes the selected object in one pattern: refuse what must stay, ask, clear the references to
// the object, erase it and save. A refusal returns at once, while a "no" to the question leaves
// the switch and still refreshes.
void CZWnd::RemoveSelectedItem() {
    void* pItem = m_list.GetItemData(m_list.m_nSelected);
    const bool bListMode = m_nMode == PlannerSubstitutions || m_nMode == PlannerReasons || m_nMode == PlannerTypes ||
                           m_nMode == PlannerVersions;
    if (!pItem) {
        if (bListMode) tyvBox(TranslateText("#1633"), "", MB_OK);
        return;
    }
    switch (m_nMode) {
    case PlannerTypes: {
        auto* pType = static_cast<CTypSuplovania*>(pItem);
        // Two types cannot go: the first one, which serves as the default for new substitutions,
        // and the one used for duties.
        if ((!m_doc.m_types.empty() && m_doc.m_types.front().get() == pType) || m_doc.FindDutyType() == pType) {
            tyvBox(TranslateText("#3203"), "", MB_OK);
            return;
        }
        if (tyvBox(TranslateText("#2116"), "", MB_YESNO | MB_ICONQUESTION) != IDYES) break;
        // Records point to their type with plain pointers, so those of all days are cleared before
        // the type is erased; afterwards they would point to a destroyed object.
        for (int d = 0; d < kSuplDayCount; ++d)
            for (auto& r : m_doc.m_records.Day(d))
                if (r->m_pType == pType) r->m_pType = nullptr;
        std::erase_if(m_doc.m_types, [pType](const auto& p) { return p.get() == pType; });
        m_doc.RebuildPrintColumnTables();  // no column of the summary for it any more
        Save();
        break;
    }
    case PlannerReasons: {
        if (m_doc.m_reasons.size() < 2) {
            tyvBox("You cannot remove the last reasons of absence, the software needs to have at least one reason.", "",
                   MB_OK);
            return;
        }
        auto* pReason = static_cast<CDovodChybania*>(pItem);
        if (tyvBox(TranslateText("#2115"), "", MB_YESNO | MB_ICONQUESTION) != IDYES) break;
        // Absences refer to their reason by plain pointer, so these are cleared before the reason
        // is erased.
        for (auto& a : m_doc.m_absences)
            if (a->m_pDovod == pReason) a->m_pDovod = nullptr;
        std::erase_if(m_doc.m_reasons, [pReason](const auto& p) { return p.get() == pReason; });
        m_doc.RebuildPrintColumnTables();
        Save();
        break;
    }
    case PlannerVersions: {
        if (m_doc.m_versions.m_versions.size() == 1) {
            tyvBox(
                "It is not possible to remove the last timetable. You can add new one to replace this one, or you "
                "can start a new substitution.",
                "", MB_OK);
            return;
        }
        auto* pVersion = static_cast<CSuplPuxvrh*>(pItem);
        if (tyvBox(TranslateText("#2118"), "", MB_YESNO | MB_ICONQUESTION) != IDYES) break;
        // Both ends are read before RemoveVersion, since pVersion must not be used after it.
        const int nFirst = pVersion->m_nStartDay;
        const int nEnd = m_doc.m_versions.GetVersionEnd(pVersion);
        m_doc.m_versions.RemoveVersion(pVersion, true);
        m_doc.DeleteSubstitutions(nFirst, std::min(nEnd, kSuplDayCount));
        // The end is not included: a version from day 30 with end 60 has days 30 to 59 rebuilt.
        // Their substitutions were deleted just before, so the records are made for the timetable
        // that now applies.
        for (int d = nFirst; d < std::min(nEnd, m_doc.m_nDayCount); ++d) m_doc.RebuildDayRecords(d);
        m_doc.UpdateTeacherSubstitutionStats();
        Save();
        break;
    }
    case PlannerSubstitutions: {
        auto* pRecord = static_cast<CRurazuriziAbstract*>(pItem);
        if (tyvBox("Delete the substitution " + pRecord->GetDescription() + "?", "", MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
            break;
        m_doc.RemoveSubstitution(-1, pRecord);
        // The record no longer exists, so its row must not stay selected until the list is
        // refilled.
        m_list.m_nSelected = -1;
        Save();
        break;
    }
    default: break;
    }
    Refresh(true);
}

// A null pointer comes from an empty list or its message row and leads to a new item; if the first
// row has an object, nothing happens. In the modes without a case the method returns without a
// refresh.
void CZWnd::EditItem(void* pData) {
    if (!pData) {
        if (m_list.GetRowCount() == 0 || m_list.GetItemData(0) == nullptr) NewItem();
        return;
    }
    switch (m_nMode) {
    case PlannerTypes:
        if (m_actions.EditType(*static_cast<CTypSuplovania*>(pData))) {
            m_doc.RebuildPrintColumnTables();  // the summary's column takes the new name
            Save();
        }
        break;
    case PlannerReasons:
        if (m_actions.EditReason(*static_cast<CDovodChybania*>(pData))) {
            m_doc.RebuildPrintColumnTables();
            Save();
        }
        break;
    case PlannerSubstitutions:
        // The change is stored only after OK, but the list is refreshed either way.
        if (m_actions.EditRecord(*static_cast<CRurazuriziAbstract*>(pData))) Save();
        break;
    default: return;
    }
    Refresh(true);
}

// Gives candidates to the records of the day in the order of the rows. Answer 11 fills only those
// still open, 12 first clears all of them and starts again, and 13 or closing the dialog changes
// nothing.
void CZWnd::GenerateSubstitutions() {
    if (m_doc.m_versions.m_versions.empty()) {
        // No list is filled without a timetable; command 18 is run only for the message it then
        // shows.
        ExecuteCommand(18);
        return;
    }
    CTaskDialogData data;
    data.m_strWindowTitle = TranslateText("#3919");
    data.m_strContent = TranslateText("#3920");
    data.m_buttons = {{11, TranslateText("#3921")}, {12, TranslateText("#3922")}, {13, TranslateText("#1007")}};
    data.m_nIcon = MB_ICONQUESTION;
    const int nAnswer = ShowTaskDialog(data);
    if (nAnswer == 13 || nAnswer == IDCANCEL) return;
    // The loop below takes its records from the rows of the list, so the list of substitutions has
    // to be the one shown.
    if (m_nMode != PlannerSubstitutions) ShowSubstitutions();
    CTypSuplovania* pType = m_doc.m_types.empty() ? nullptr : m_doc.m_types.front().get();
    for (int row = 0; row < m_list.GetRowCount(); ++row) {
        auto* r = static_cast<CRurazuriziAbstract*>(m_list.GetItemData(row));
        if (!r) continue;
        if (nAnswer == 12) {
            // Made again: a teacher's lesson gives up the room it took with its substitute, a
            // closed room's lesson the room it moved to.
            r->m_pSubstitute = nullptr;
            if (!r->IsDuty() && r->m_pAbsence &&
                (r->m_pAbsence->m_nKind == AbsentTeacher || r->m_pAbsence->m_nKind == AbsentRoom))
                r->m_pUcebna = nullptr;
            r->m_pType = nullptr;
            r->m_nCancelled = 0;
            // Marks the record as emptied, which the next test accepts beside SuplOpen; with its
            // old state kept, a record that was settled before would be skipped.
            r->m_nState = SuplCleared;
            m_doc.MarkDayChanged(r->m_nDay);
        }
        // Settled and clashing records are left as they are, and so is one without an absence, as
        // there is nobody to replace.
        if ((r->m_nState != SuplOpen && r->m_nState != SuplCleared) || !r->m_pAbsence) continue;
        const bool bRoom = WantsRoomCandidates(*r);
        if (!bRoom && r->m_pAbsence->m_nKind != AbsentTeacher) continue;
        // Built again for each row, because a teacher or a room given to an earlier row may be
        // busy by now.
        const std::vector<CSuplCandidate> rows = BuildCandidatesFor(m_doc, *r);
        // The best-ranked free candidate; one busy at that time would only make a clash.
        const auto it = std::find_if(rows.begin(), rows.end(), [](const CSuplCandidate& c) { return !c.m_bBusy; });
        // When all candidates are busy the record stays open for the user to decide.
        if (it == rows.end()) continue;
        if (bRoom) {
            // The lesson's own teacher teaches it in the free room.
            m_doc.SetRecordRoom(r, it->m_pUcebna, pType);
            continue;
        }
        m_doc.SetSubstitute(r, it->m_pUcitel);
        r->m_pType = pType;
    }
    // One Save for the whole run and not one for each row, so the run is stored as a single edit.
    Save();
    Refresh(true);
    tyvBox("Substitutions was generated", "", MB_OK);
}

// Applies the candidate first and opens the record's dialog on the result; a cancel there puts the
// earlier values back. Calls with no selected record or a row outside the list are ignored.
void CZWnd::AcceptCandidate(int nRow) {
    CRurazuriziAbstract* pRecord = GetSelectedRecord();
    if (!pRecord || nRow < 0 || nRow >= static_cast<int>(m_candidateRows.size())) return;
    const CSuplCandidate& row = m_candidateRows[static_cast<std::size_t>(nRow)];
    if (row.m_pUcebna) {
        // A room: the lesson moves there with the type of moved lessons; another lesson given
        // that room at that time loses it. Cancel puts the day's records back as they were.
        struct SKept {
            CRurazuriziAbstract* m_pRecord;
            CSuplUcebna* m_pUcebna;
            CSuplUcitel* m_pSubstitute;
            CTypSuplovania* m_pType;
            int m_nState;
            std::string m_strWarning;
        };
        // The whole day is kept and not just this record, because SetRecordRoom can change another
        // one. The entries hold plain pointers, so the restoring below relies on the records still
        // existing after the dialog.
        std::vector<SKept> kept;
        for (const auto& r : m_doc.m_records.Day(m_doc.ResolveDay(pRecord->m_nDay)))
            kept.push_back({r.get(), r->m_pUcebna, r->m_pSubstitute, r->m_pType, r->m_nState, r->m_strWarning});
        m_doc.SetRecordRoom(pRecord, row.m_pUcebna, m_doc.FindMovedType());
        if (m_actions.EditRecord(*pRecord)) {
            Save();
        } else {
            for (const SKept& k : kept) {
                k.m_pRecord->m_pUcebna = k.m_pUcebna;
                k.m_pRecord->m_pSubstitute = k.m_pSubstitute;
                k.m_pRecord->m_pType = k.m_pType;
                k.m_pRecord->m_nState = k.m_nState;
                k.m_pRecord->m_strWarning = k.m_strWarning;
            }
            // The fields were put back directly, without the document's own setters, so the
            // teachers' figures have to be counted again.
            m_doc.UpdateTeacherSubstitutionStats();
        }
        Refresh(true);
        return;
    }
    // Either pointer may be null, when the lesson had no substitute or no room of its own; null is
    // then what a cancel restores.
    CSuplUcitel* pBefore = pRecord->m_pSubstitute;
    CSuplUcebna* pRoomBefore = pRecord->m_pUcebna;
    m_doc.SetSubstitute(pRecord, row.m_pUcitel);
    if (m_actions.EditRecord(*pRecord)) {
        Save();
    } else {
        // The candidate was only proposed, and the lesson's room with him.
        pRecord->m_pUcebna = pRoomBefore;
        m_doc.SetSubstitute(pRecord, pBefore);
    }
    Refresh(true);
}

// Makes a record for a lesson that has none yet and opens it; a cancel removes it again. nOffset
// is the period within a longer lesson: a card at period 3 with offset 1 gives a record for period
// 4.
void CZWnd::SubstituteLesson(const CKarta* pKarta, int nOffset) {
    CRok* pRok = m_doc.GetRokForDay(-1);
    if (!pKarta || !pRok) return;
    const int nDay = m_doc.m_nCurrentDay;
    // The record refers to the card by its place in the timetable's list and not by address.
    CRurazuriziSKartou* pRecord = m_doc.m_records.NewCardRecord(nDay, pRok->m_lstKarty.IndexOf(pKarta), nOffset,
                                                                pKarta->m_nPeriod + nOffset, nullptr);
    pRecord->m_pType = m_doc.m_types.empty() ? nullptr : m_doc.m_types.front().get();
    m_doc.MarkDayChanged(nDay);
    if (m_actions.EditRecord(*pRecord))
        Save();
    else
        m_doc.RemoveSubstitution(nDay, pRecord);
    Refresh(true);
}

// Collects the names for the three drop-downs. An object without a counterpart in the timetable
// gets an empty name and is not left out, because OnFrameCommand turns an entry's place straight
// into an index of the document's list.
CZWnd::SObjectLists CZWnd::GetObjectLists() const {
    SObjectLists lists;
    const CRok* pRok = m_doc.GetRokForDay(-1);
    if (!pRok) return lists;
    for (const auto& t : m_doc.m_teachers) {
        const CUcitel* p = t->Resolve(pRok);
        lists.m_teachers.push_back(p ? p->m_strName : std::string());
    }
    for (const auto& c : m_doc.m_classes) {
        const CTrieda* p = c->Resolve(pRok);
        lists.m_classes.push_back(p ? p->m_strName : std::string());
    }
    for (const auto& r : m_doc.m_rooms) {
        const CUcebna* p = r->Resolve(pRok);
        lists.m_rooms.push_back(p ? p->m_strName : std::string());
    }
    return lists;
}

// Hands the timetable of one object to the listener: kind 1 is a class, 2 a teacher and 3 a room.
// Without a version, an object or a listener nothing happens.
void CZWnd::ShowFloatingTimetable(int nKind, CObject* pRecord) {
    CSuplPuxvrh* pVersion = m_doc.GetVersionForDay(-1);
    CPuxDoc* pTimetable = pVersion ? pVersion->GetDocument() : nullptr;
    if (!pTimetable || !pRecord || !m_onShowTimetable) return;
    const CRok* pRok = m_doc.GetRokForDay(-1);
    const CDenInfo& day = m_doc.m_calendar[static_cast<std::size_t>(m_doc.ResolveDay(-1))];
    // The week is passed only if the timetable has at least two; otherwise -1 says that weeks are
    // not told apart.
    const int nWeek = pRok && pRok->GetTyzdenCount() >= 2 ? day.m_nWeek : -1;
    m_onShowTimetable(*pTimetable, nKind, pRecord, nWeek);
}

// Carries out a chain of proposed moves: the selected lesson is cancelled, and each moved lesson
// gets a record of its own at its new period. It needs a selected record of a card and at least
// one move.
void CZWnd::ApplyMoveAdvice(const std::vector<SZProposedMove>& moves) {
    auto* pMoved = dynamic_cast<CRurazuriziSKartou*>(GetSelectedRecord());
    CRok* pRok = m_doc.GetRokForDay(-1);
    if (!pMoved || !pRok || moves.empty()) return;
    std::vector<std::pair<std::string, const CHodina*>> rows;
    // The first line shown is the lesson that leaves, written with its original period; one line
    // follows for each move, such as "5. -> 3.".
    const CKarta* pCard = pMoved->GetKarta();
    rows.emplace_back(std::to_string(pMoved->GetOriginalPeriod()) + ". -> " + TranslateText("#1476"),
                      pCard ? pCard->m_pHodina : nullptr);
    for (const SZProposedMove& m : moves)
        rows.emplace_back(std::to_string(m.m_nFrom) + ". -> " + std::to_string(m.m_nTo) + ".", m.m_pKarta->m_pHodina);
    const int nCancelled = pMoved->m_nCancelled;
    pMoved->m_nCancelled = 1;  // shown as leaving while the advisor asks
    if (!m_actions.ConfirmMoves(rows)) {
        pMoved->m_nCancelled = nCancelled;
        Refresh(true);
        return;
    }
    const int nDay = m_doc.m_nCurrentDay;
    CTypSuplovania* pType = nullptr;
    // Takes the first type marked as a move, otherwise the first type of all; with no types the
    // records get none.
    for (const auto& t : m_doc.m_types)
        if (t->m_nMove && !pType) pType = t.get();
    if (!pType && !m_doc.m_types.empty()) pType = m_doc.m_types.front().get();
    for (const SZProposedMove& m : moves) {
        CRurazuriziSKartou* pRecord =
            m_doc.m_records.NewCardRecord(nDay, pRok->m_lstKarty.IndexOf(m.m_pKarta), m.m_nOffset, m.m_nTo, nullptr);
        pRecord->m_pType = pType;
        // The lesson's own teacher teaches it at the new period, in its room when it has one.
        const CHodina* h = m.m_pKarta->m_pHodina;
        // Only the first teacher of the lesson is entered, found by name among the document's
        // teachers.
        if (h && h->m_lstUcitelia.GetCount() > 0)
            if (CSuplUcitel* t = m_doc.FindTeacher(static_cast<CUcitel*>(h->m_lstUcitelia.GetHead())->m_strName))
                m_doc.SetSubstitute(pRecord, t);
        CFastObList rooms;
        m.m_pKarta->GetUcebna(rooms);
        // A room is entered only when the card has exactly one; with none or several the record's
        // room is left unset.
        if (rooms.GetCount() == 1)
            pRecord->m_pUcebna = m_doc.FindSuplUcebnaByName(static_cast<CUcebna*>(rooms.GetAt(0))->m_strName);
    }
    m_doc.MarkDayChanged(nDay);
    Save();
    m_nMode = PlannerSubstitutions;
    Refresh(true);
    UpdatePanels();
}

// Handles a ribbon id in stages: what the preview does with it, the id ranges of drop-downs and
// galleries, the planner's fixed ids, and last whatever m_actions knows. False means that nobody
// took it.
bool CZWnd::OnFrameCommand(int nId) {
    if (m_bClosing) return false;
    if (m_bPrintPreview) {
        switch (nId) {
        case 42718:
        case 57602: SetPrintPreview(false); return true;
        case 42750:
        case 45754:
        case 45755:
        case 41177:
        case 2188:
        case 41317:
        case 41318:
        case 41319:
        // These ids leave the switch with the preview still open and are handled further down like
        // any other.
        case 41320: break;
        case 42716:
        case 42717:
            m_nPreviewPage =
                std::clamp(m_nPreviewPage + (nId == 42716 ? -1 : 1), 0, std::max(0, GetPreviewPageCount() - 1));
            Invalidate();
            return true;
        case 57643:  // undo
        case 57644:  // redo
            // A column border dragged or a table's settings changed are taken back on the
            // sheet itself.
            if (!m_actions.RunCommand(nId)) return false;
            Refresh(true);
            // Called although the preview is already open: this rebuilds the records of the range,
            // checks the page number and repaints.
            SetPrintPreview(true);
            return true;
        case 2197:
        case 5238:
            PreviousDay();
            SetPrintPreview(true);
            return true;
        case 2199:
        case 5240:
            NextDay();
            SetPrintPreview(true);
            return true;
        default:
            // Choosing a report or an interval keeps the preview open, so the ids of both
            // galleries are let through before the preview is closed.
            if (nId >= kReportGalleryFirstId && nId < kIntervalGalleryFirstId + 20) break;
            SetPrintPreview(false);  // every other command leaves the preview first
            break;
        }
    }
    // The offset holds two numbers, the list in thousands and the entry in the rest: 2005 means
    // list 2, the rooms, and index 5. Offset 3000 matches no list, so the object stays null, which
    // ShowFloatingTimetable ignores.
    if (nId >= kObjectListFirstId && nId <= kObjectListFirstId + 3000) {
        // An entry of the object drop-downs: its counterpart's timetable.
        const int nList = (nId - kObjectListFirstId) / 1000;
        const std::size_t i = static_cast<std::size_t>((nId - kObjectListFirstId) % 1000);
        CRok* pRok = m_doc.GetRokForDay(-1);
        if (!pRok) return true;
        CObject* pRecord = nullptr;
        if (nList == 0 && i < m_doc.m_teachers.size()) pRecord = m_doc.m_teachers[i]->Resolve(pRok);
        if (nList == 1 && i < m_doc.m_classes.size()) pRecord = m_doc.m_classes[i]->Resolve(pRok);
        if (nList == 2 && i < m_doc.m_rooms.size()) pRecord = m_doc.m_rooms[i]->Resolve(pRok);
        // The drop-downs run teachers, classes, rooms, while the timetable kinds number them 2, 1
        // and 3.
        ShowFloatingTimetable(nList == 0 ? 2 : nList == 1 ? 1 : 3, pRecord);
        return true;
    }
    if (nId >= kReportGalleryFirstId && nId < kIntervalGalleryFirstId) {
        // A report of the gallery: its printout over its own interval.
        const std::size_t i = static_cast<std::size_t>(nId - kReportGalleryFirstId);
        // An entry beyond the reports is taken as handled, so it does not fall through to the
        // commands below.
        if (i >= m_doc.m_printReports.size()) return true;
        m_doc.SetPrintReport(m_doc.m_printReports[i].get());
        m_nPreviewPage = 0;
        SetPrintPreview(true);
        return true;
    }
    // Twenty ids are reserved for the intervals; those without a kind behind them are swallowed
    // without effect.
    if (nId >= kIntervalGalleryFirstId && nId < kIntervalGalleryFirstId + 20) {
        const std::size_t i = static_cast<std::size_t>(nId - kIntervalGalleryFirstId);
        if (i >= CSuplDoc::kPrintIntervalKinds.size()) return true;
        const int nKind = CSuplDoc::kPrintIntervalKinds[i];
        // The range the user picks is asked for first; cancelled, the interval is still set.
        if (nKind == 12 && m_actions.AskPrintRange()) Save();
        m_doc.SetPrintInterval(nKind);
        m_nPreviewPage = 0;
        SetPrintPreview(true);
        return true;
    }
    switch (nId) {
    case 2190: return ExecuteCommand(2);
    case 2191: return ExecuteCommand(6), true;
    case 2192: return ExecuteCommand(4), true;
    case 2193: return ExecuteCommand(5), true;
    case 2205: return ExecuteCommand(3), true;
    case 41315:
    case 41316: return ExecuteCommand(1);
    case 2194: NewItem(); return true;
    case 2195:
    case 2219: RemoveSelectedItem(); return true;
    case 2197:
    case 5238: PreviousDay(); return true;
    case 2199:
    case 5240: NextDay(); return true;
    case 2198: SelectNextUnsettled(); return true;
    case 2212: GenerateSubstitutions(); return true;
    case 2211: return ExecuteCommand(52);
    case 2209: return ExecuteCommand(51);
    case 5248:
        // A negative answer means that no day was picked.
        if (const int nDay = m_actions.PickDay(); nDay >= 0) GoToDay(nDay);
        return true;
    case 2218:
    case 42738:
        if (m_doc.m_versions.m_versions.empty()) return ExecuteCommand(18);
        if (m_actions.ChangeLesson(nullptr, 0)) {
            Save();
            Refresh(true);
        }
        return true;
    case 5246:
        m_actions.GoToToday();
        Refresh(true);
        return true;
    case 2188:
        // The current report, over its interval.
        if (m_doc.m_versions.m_versions.empty()) return ExecuteCommand(18);
        // Setting the current report again looks redundant, but it makes the printed range follow
        // the current day.
        m_doc.SetPrintReport(m_doc.GetCurrentPrintReport());
        m_nPreviewPage = 0;
        SetPrintPreview(true);
        return true;
    case 41317: ExecuteCommand(21); return true;
    case 41318: ExecuteCommand(23); return true;
    case 41319: ExecuteCommand(31); return true;
    case 41320: ExecuteCommand(33); return true;
    case 2203:
        if (ExecuteCommand(37)) m_actions.Export(2203);
        Refresh(true);
        return true;
    case 41177: ExecuteCommand(39); return true;
    case 57602:
        // Closing the planner ends the program (the data are stored at every change).
        if (const std::shared_ptr<IMainWindowHost> pHost = GetMainWindowHost()) pHost->CloseMainWindow();
        return true;
    case 2214: ExecuteCommand(41); return true;
    case 38976:
        if (m_nMode == PlannerAbsences && m_doc.m_nCurrentDay > 0) CopyAbsencesFromPreviousDay();
        return true;
    case 2217: ExecuteCommand(40); return true;
    case 42750:
        if (ExecuteCommand(37)) m_actions.PrintDay();
        return true;
    case 45754:
        // Passing the present state rebuilds an open preview with the new columns and leaves a
        // closed one closed.
        if (ExecuteCommand(37) && m_actions.EditPrintColumns(m_doc.m_nPrintKind)) SetPrintPreview(m_bPrintPreview);
        return true;
    case 45755: ExecuteCommand(40); return true;
    case 57643:
    case 57644: {
        // Undo and redo write other records in: the list and the panels let go of the ones
        // shown, and the same row is selected again.
        const int nRow = m_list.m_nSelected;
        m_list.m_nSelected = -1;
        m_list.m_nLastSelected = -1;
        if (!m_actions.RunCommand(nId)) return false;
        // Without the redraw, the panels are not filled for a missing selection first;
        // UpdatePanels runs once below, after the row has been chosen again.
        Refresh(false);
        if (m_pTable && nRow >= 0 && nRow < m_list.GetRowCount()) {
            m_pTable->SelectRow(nRow);
            // Kept in step with the selection, so a later click on this same row does not count as
            // a change and rebuild the candidates.
            m_list.m_nLastSelected = nRow;
        }
        UpdatePanels();
        Invalidate();
        return true;
    }
    default: break;
    }
    // An id unknown to the planner goes to the substitution commands, and the refresh follows only
    // if they took it.
    if (!m_actions.RunCommand(nId)) return false;
    Refresh(true);
    return true;
}

// Tells the ribbon how to show a command. The five list commands are checked while their list is
// shown, and known ids are enabled. For an unknown id the answer is false and bEnabled is left
// untouched, so another handler can decide.
bool CZWnd::GetCommandState(int nId, bool& bEnabled, bool& bChecked) const {
    bChecked = false;
    switch (nId) {
    case 2190: bChecked = m_nMode == PlannerTeachers; break;
    case 2191: bChecked = m_nMode == PlannerSubjects; break;
    case 2192: bChecked = m_nMode == PlannerReasons; break;
    case 2193: bChecked = m_nMode == PlannerTypes; break;
    case 2205: bChecked = m_nMode == PlannerVersions; break;
    case 2194:
    case 2195:
    case 2198:
    case 2209:
    case 2211:
    case 5248:
    case 2218:
    case 42738:
    case 2212:
    case 2216:
    case 2219:
    case 41315:
    case 41316:
    case 2188:
    case 2203:
    case 2214:
    case 2217:
    case 38976:
    case 41177:
    case 41317:
    case 41318:
    case 41319:
    case 41320:
    case 42716:
    case 42717:
    case 42750:
    case 45754:
    case 45755:
    case 42718:
    case 57602:
    case 5238:
    case 5240: break;
    case 2220:
    case 2221:
    case 2222:
    case 2223: break;
    default:
        if (nId >= kReportGalleryFirstId && nId < kIntervalGalleryFirstId + 20) break;
        if (nId >= kObjectListFirstId && nId <= kObjectListFirstId + 3000) break;
        return false;
    }
    bEnabled = true;
    return true;
}

// --- events ------------------------------------------------------------------------------------------

void CZWnd::CaptureMouse(bool bCapture) {
    if (bCapture)
        SetCapture();
    else
        ReleaseCapture();
}

// Paginates the whole printout on each call, on the same sheet that OnPaint uses, so that both
// come to the same number of pages.
int CZWnd::GetPreviewPageCount() const {
    CSuplPrintout printout(m_doc, m_doc.GetCurrentPrintReport(), m_doc.m_nPrintFirstDay, m_doc.m_nPrintLastDay);
    printout.Paginate(PlannerPreviewSheet(GetClientRect(), m_doc.m_nLandscape != 0));
    return static_cast<int>(printout.m_pages.size());
}

void CZWnd::OnPaint(CDC& dc) {
    if (m_bPrintPreview) {
        // The sheet of the current report's printout over the print range.
        const CRect client = GetClientRect();
        dc.FillSolidRect(client, RGB(0x80, 0x80, 0x80));
        const CRect sheet = PlannerPreviewSheet(client, m_doc.m_nLandscape != 0);
        dc.FillSolidRect(sheet, RGB(255, 255, 255));
        CSuplPrintout printout(m_doc, m_doc.GetCurrentPrintReport(), m_doc.m_nPrintFirstDay, m_doc.m_nPrintLastDay);
        printout.Paginate(sheet);
        SSuplPrintTableGeometry table;
        // The page is limited again here, because the printout just made may have fewer pages than
        // when the number was chosen.
        printout.DrawPage(dc, std::min(m_nPreviewPage, static_cast<int>(printout.m_pages.size()) - 1), sheet, &table);
        // During a drag the old geometry is kept, since m_nDraggedBorder is an index into its
        // borders and has to mean the same border until the button is released.
        if (m_nDraggedBorder < 0) m_previewTable = std::move(table);
        {
            // The column borders one may drag, as yellow lines (the preview's, not the paper's).
            CPen guide(PS_SOLID, 1, RGB(0xE6, 0xC8, 0x00));
            const CPen* pOld = dc.SelectObject(&guide);
            for (const auto& b : m_previewTable.m_borders) {
                dc.MoveTo(b.m_nX, m_previewTable.m_nTop);
                dc.LineTo(b.m_nX, m_previewTable.m_nBottom);
            }
            // The previous pen goes back before guide is destroyed at the end of the block, so the
            // device context does not keep a destroyed pen selected.
            dc.SelectObject(pOld);
        }
        if (m_nDraggedBorder >= 0) {
            // The border being dragged, where it would go.
            CPen pen(PS_SOLID, 2, RGB(0, 0x60, 0xC0));
            const CPen* pOld = dc.SelectObject(&pen);
            dc.MoveTo(m_nDragX, m_previewTable.m_nTop);
            dc.LineTo(m_nDragX, m_previewTable.m_nBottom);
            dc.SelectObject(pOld);
        }
        return;
    }
    dc.FillSolidRect(GetClientRect(), m_crListBackground);
    if (m_pRoot) m_pRoot->Draw(dc);
}

// Opens or closes the preview, and is also called with true while it is open, to bring it up to
// date after an edit or a change of day.
void CZWnd::SetPrintPreview(bool bShow) {
    if (bShow) {
        // The days of the range as the records stand now; the range follows the current day.
        if (m_doc.m_nDayCount > 0) m_doc.SetPrintReport(m_doc.GetCurrentPrintReport());
        // The range may begin before the calendar or run past its end, so the loop starts at 0 at
        // the earliest and stops at the first day that is not valid.
        for (int d = std::max(0, m_doc.m_nPrintFirstDay); d <= m_doc.m_nPrintLastDay && m_doc.IsDayValid(d); ++d)
            m_doc.RebuildDayRecords(d);
        // The current day can lie outside the printed range and is rebuilt as well.
        m_doc.RebuildDayRecords(-1);
        // Comes after the rebuilding, because the page count depends on the records.
        m_nPreviewPage = std::clamp(m_nPreviewPage, 0, std::max(0, GetPreviewPageCount() - 1));
    }
    const bool bChanged = m_bPrintPreview != bShow;
    m_bPrintPreview = bShow;
    if (!bShow) {
        // Leaving the preview ends a drag in progress: without this the mouse would stay captured
        // and the index would refer to a geometry that is cleared below.
        if (m_nDraggedBorder >= 0) CaptureMouse(false);
        m_nDraggedBorder = -1;
        m_previewTable = SSuplPrintTableGeometry();
    }
    // Shown again, the galleries follow the report and the interval.
    if ((bChanged || bShow) && m_onPrintPreview) m_onPrintPreview(bShow);
    Invalidate();
}

std::vector<CZWnd::SGalleryEntry> CZWnd::GetReportGallery() const {
    std::vector<SGalleryEntry> out;
    const CTlacZostavaSupl* pCurrent = m_doc.GetCurrentPrintReport();
    // The entries keep the order of m_printReports, because the ribbon's id for a report is its
    // place in that list.
    for (const auto& p : m_doc.m_printReports) out.push_back({p->GetName(), p.get() == pCurrent, p->GetPictureFile()});
    return out;
}

std::vector<CZWnd::SGalleryEntry> CZWnd::GetIntervalGallery() const {
    std::vector<SGalleryEntry> out;
    const CTlacZostavaSupl* pCurrent = m_doc.GetCurrentPrintReport();
    // Without a current report the kind is taken as 0. The place of an entry again gives its
    // command id, here through kPrintIntervalKinds.
    const int nKind = pCurrent ? pCurrent->GetIntervalKind() : 0;
    for (int k : CSuplDoc::kPrintIntervalKinds) out.push_back({CSuplDoc::GetPrintIntervalName(k), k == nKind, {}});
    return out;
}

void CZWnd::ShowReportPreview(int nKind) {
    // If no report of this kind is found, the preview opens with the current one.
    if (CTlacZostavaSupl* p = m_doc.FindPrintReport(nKind)) m_doc.SetPrintReport(p);
    m_nPreviewPage = 0;
    SetPrintPreview(true);
}

void CZWnd::OnSize(int /*cx*/, int /*cy*/) {
    Layout();
    Invalidate();
}

void CZWnd::OnLButtonDown(unsigned nFlags, CPoint point) {
    if (m_bClosing) return;
    if (m_bPrintPreview) {
        // A column border of the sheet's table is taken to be dragged.
        if (const auto* pBorder = m_previewTable.HitBorder(point.x, point.y, 3)) {
            // The distance from the start of the array is the border's index. The index is kept
            // and not the pointer, and OnPaint leaves the array alone until the drag ends.
            m_nDraggedBorder = static_cast<int>(pBorder - m_previewTable.m_borders.data());
            m_nDragX = pBorder->m_nX;
            CaptureMouse(true);
        }
        return;
    }
    if (!m_pRoot) return;
    if (m_pTable && m_pTable->HitTest(point.x, point.y)) {
        const int nRow = m_pTable->HitRow(point.x, point.y);
        const int nColumn = m_pTable->HitColumn(point.x);
        // HitRow answers -2 for the header, which is told apart from a point that hits no row.
        if (nRow == -2 && nColumn >= 0) {
            // A header click sorts by the column (Ctrl adds it to the order).
            m_list.AddSortColumn(nColumn, (nFlags & MK_CONTROL) != 0);
            m_list.Sort();
            Invalidate();
            return;
        }
        if (nRow >= 0 && nColumn >= 0) {
            const CZList::SColumn& c = m_list.Column(nColumn);
            if ((c.m_nCellKind == ZCellCheck || c.m_nCellKind == ZCellButton) && c.m_nCode) {
                const CRect cell = m_pTable->GetCellRect(nRow, nColumn);
                // The clickable part is a square of 16 by 16 in the middle of the cell: for a cell
                // from 100 to 140, cx is 112 and the points 112 to 127 count.
                const int cx = (cell.left + cell.right - 16) / 2, cy = (cell.top + cell.bottom - 16) / 2;
                // The order of the tests matters: the command runs only for a click inside the
                // square, and the cell is flipped only if the command answered true and the cell
                // is a check cell. A click beside the square merely selects the row.
                if (point.x >= cx && point.x < cx + 16 && point.y >= cy && point.y < cy + 16 &&
                    ExecuteCommand(c.m_nCode, m_list.GetItemData(nRow)) && c.m_nCellKind == ZCellCheck) {
                    const std::string& text = m_list.GetCellText(nRow, nColumn);
                    // The sort key is copied before the text is replaced and put back afterwards
                    // if it was a number, so flipping the check does not lose it.
                    const CZSortValue key = m_list.GetSortValue(nRow, nColumn);
                    m_list.SetCellText(nRow, nColumn, text == "0" ? "1" : "0");
                    if (!key.m_bText) m_list.SetSortNumber(nRow, nColumn, key.m_nNumber);
                }
            }
            m_pTable->SelectRow(nRow);
            // The panels are rebuilt only when another row is clicked, as building the candidates
            // means work on the whole day.
            if (nRow != m_list.m_nLastSelected) {
                m_list.m_nLastSelected = nRow;
                ExecuteCommand(18);
            }
            Invalidate();
            return;
        }
    }
    // Clicks outside the table's cells go down the component tree, which finds the component under
    // the point.
    if (m_pRoot->HitTest(point.x, point.y)) m_pRoot->OnLButtonDown(nFlags, point.x, point.y);
}

void CZWnd::OnLButtonUp(unsigned nFlags, CPoint point) {
    if (m_bClosing) return;
    if (m_bPrintPreview) {
        if (m_nDraggedBorder < 0) return;
        // A copy of the border, taken before the index is cleared.
        const SSuplPrintTableGeometry::SBorder border =
            m_previewTable.m_borders[static_cast<std::size_t>(m_nDraggedBorder)];
        m_nDraggedBorder = -1;
        CaptureMouse(false);
        const int nWidth = std::max(1, m_previewTable.m_nWidth);
        // The place as a percentage of the table's width, rounded by adding half the width: with
        // left edge 100, width 800 and x 304 this is (20400 + 400) / 800 = 26. The max above keeps
        // the divisor from being 0.
        const int nPercent = ((point.x - m_previewTable.m_nLeft) * 100 + nWidth / 2) / nWidth;
        // Stored only if the border really moved, so a click without a drag need not add an edit.
        if (MoveSuplPrintColumnBorder(m_doc.m_printColumns, m_previewTable.m_nTable, border, nPercent)) Save();
        Invalidate();
        return;
    }
    if (!m_pRoot) return;
    // While the mouse is captured the release goes to the tree even outside its area, so a
    // component that started a drag learns that it has ended.
    if (m_pRoot->HitTest(point.x, point.y) || HasCapture()) m_pRoot->OnLButtonUp(nFlags, point.x, point.y);
    Invalidate();
}

// A double click on a row edits its object, or offers a new item when the row has none; on a
// candidate it accepts that candidate.
void CZWnd::OnLButtonDblClk(unsigned /*nFlags*/, CPoint point) {
    if (m_bClosing || m_bPrintPreview || !m_pRoot) return;
    if (m_pTable && m_pTable->HitTest(point.x, point.y)) {
        const int nRow = m_pTable->HitRow(point.x, point.y);
        if (nRow >= 0) ExecuteCommand(17, m_list.GetItemData(nRow));
        return;
    }
    if (m_pCandidates) {
        const int n = m_pCandidates->HitCandidate(point.x, point.y);
        if (n >= 0) AcceptCandidate(n);
    }
}

void CZWnd::ToggleColumnShortNames(int nKind) {
    // Only these columns can be switched; requests for others are ignored without a message.
    if (!((m_nMode == PlannerAbsences && (nKind == 0 || nKind == 1)) ||
          (m_nMode == PlannerSubstitutions && nKind >= 1 && nKind <= 7)))
        return;
    CZColumnLook* pLook = GetColumnLook(m_nMode, nKind);
    const std::string question = TranslateText(pLook->m_nShortNames ? "#2874" : "#2860") + "?";
    if (tyvBox(question, "", MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES) return;
    // The choice is kept in the column's look, which outlives the refilling of the list, so it
    // still holds when the user comes back to this list.
    pLook->m_nShortNames = pLook->m_nShortNames ? 0 : 1;
    Refresh(true);
}

// Shows the context menu of a row. The row is selected and the panels updated first, so the window
// shows the object the menu acts on. In the lists that have no menu the method ends after that.
void CZWnd::ShowRowMenu(int nRow, CPoint point) {
    m_pTable->SelectRow(nRow);
    ExecuteCommand(18);
    Invalidate();
    void* pData = m_list.GetItemData(nRow);
    CMenuModel menu;
    auto add = [&menu](int nId, const std::string& text, bool bEnabled = true, bool bChecked = false) {
        CMenuEntry e;
        e.m_nId = nId;
        e.m_strText = text;
        e.m_bEnabled = bEnabled;
        e.m_bChecked = bChecked;
        menu.m_entries.push_back(e);
    };
    if (m_nMode == PlannerSubstitutions) {
        auto* r = static_cast<CRurazuriziAbstract*>(pData);
        if (!r) return;
        const auto* pCardRecord = dynamic_cast<CRurazuriziSKartou*>(r);
        const CKarta* pCard = pCardRecord ? pCardRecord->GetKarta() : nullptr;
        // The lesson change is offered on every row; it opens only for a record of a card.
        add(12, TrimLabel(TranslateText("#3196")));
        // A duty cannot be cancelled here. The text follows the present state, so the same entry
        // cancels a lesson or lets it take place again.
        if (!r->IsDuty()) add(10, TranslateText(r->m_nCancelled ? "#6750" : "#6751") + " " + TranslateText("#1476"));
        // Deletion is offered only for a record that stands on its own; one with an absence
        // belongs to that absence.
        if (!r->m_pAbsence) add(11, TranslateText("#1025"));
        const int nId = TrackPopupMenu(menu, ClientToScreen(point));
        // The offset is the record's period within the lesson: original period 5 on a card that
        // starts at 4 gives 1.
        if (nId == 12 && pCard && m_actions.ChangeLesson(pCard, pCardRecord->GetOriginalPeriod() - pCard->m_nPeriod)) {
            Save();
            Refresh(true);
            return;
        }
        if (nId == 10) {
            r->m_nCancelled = r->m_nCancelled ? 0 : 1;
            // A cancelled lesson needs nobody: its substitute and substitution type go, as they
            // do when the lesson is cancelled in its dialog (a closed room's lesson gives its
            // room back too), so the panels rank the candidates afresh. A lesson that does not
            // take place is in no room.
            if (r->m_nCancelled) {
                r->m_pSubstitute = nullptr;
                r->m_pType = nullptr;
                if (!r->IsDuty()) r->m_pUcebna = nullptr;
            }
            // Runs after the fields above have been changed, because the state is worked out from
            // them.
            r->UpdateState();
            m_doc.MarkDayChanged(r->m_nDay);
            Save();
        } else if (nId == 11) {
            m_doc.RemoveSubstitution(-1, r);
            // The record is gone, so the row is given up before Refresh reads the selection.
            m_list.m_nSelected = -1;
            Save();
        }
        if (nId == 10 || nId == 11) Refresh(true);
        return;
    }
    if (m_nMode != PlannerReasons && m_nMode != PlannerTypes && m_nMode != PlannerTeachers) return;
    // While the list is sorted, moving is disabled: the neighbour in the sorted list need not be
    // the neighbour in the document, and a move would have no visible effect there. The numbers 12
    // to 17 belong to this menu and mean other things than in the one above.
    const bool bSorted = !m_sortColumns[static_cast<std::size_t>(m_nMode)].empty();
    add(12, TranslateText("#6752"), true, bSorted);
    add(13, TranslateText("#6753"), !bSorted);
    add(14, TranslateText("#6754"), !bSorted);
    if (m_nMode != PlannerTeachers) add(15, TranslateText("#6755"));
    auto* pUcitel = m_nMode == PlannerTeachers ? static_cast<CSuplUcitel*>(pData) : nullptr;
    if (m_nMode == PlannerTeachers) add(16, TranslateText("#6970"));
    if (pUcitel && !pUcitel->m_strAltName.empty()) add(17, TranslateText("#6971") + pUcitel->m_strAltName);
    const int nId = TrackPopupMenu(menu, ClientToScreen(point));
    // Finds the object by its address and swaps it with its neighbour; at either end of the list
    // nothing happens and nothing is saved. The swap exchanges the owning pointers, so other
    // references to the objects stay valid.
    auto move = [&](auto& items, int nStep) {
        const auto it = std::find_if(items.begin(), items.end(), [pData](const auto& p) { return p.get() == pData; });
        if (it == items.end()) return;
        const auto n = it - items.begin();
        if (n + nStep < 0 || n + nStep >= static_cast<decltype(n)>(items.size())) return;
        std::swap(items[static_cast<std::size_t>(n)], items[static_cast<std::size_t>(n + nStep)]);
        // The summaries count a reason or type by its place: their columns follow the order.
        m_doc.RebuildPrintColumnTables();
        Save();
    };
    switch (nId) {
    case 12:
        // Switches between the document's own order and sorting by column 1, the name.
        m_sortColumns[static_cast<std::size_t>(m_nMode)] =
            bSorted ? std::vector<CZSortColumn>{} : std::vector<CZSortColumn>{{1, 1}};
        Refresh(true);
        break;
    case 13:
    case 14:
        if (!pData) break;
        if (m_nMode == PlannerReasons)
            move(m_doc.m_reasons, nId == 13 ? -1 : 1);
        else if (m_nMode == PlannerTypes)
            move(m_doc.m_types, nId == 13 ? -1 : 1);
        else
            move(m_doc.m_teachers, nId == 13 ? -1 : 1);
        Refresh(true);
        break;
    case 15: RemoveSelectedItem(); break;
    case 16:
        if (pUcitel)
            MergeTeacher(pUcitel);
        else
            Refresh(true);
        break;
    case 17: ClearAlternativeName(pUcitel); break;
    default: break;
    }
}

// Shows the menu of a candidate: his lessons at the clicked period and his own timetable. nPeriod
// is -1 for a click outside the periods, and then only the timetable is offered.
void CZWnd::ShowCandidateMenu(int nRow, int nPeriod, CPoint point) {
    if (nRow < 0 || nRow >= static_cast<int>(m_candidateRows.size())) return;
    m_nCandidate = nRow;
    Invalidate();
    const CSuplCandidate& row = m_candidateRows[static_cast<std::size_t>(nRow)];
    CSuplUcitel* pUcitel = row.m_pUcitel;
    CSuplUcebna* pSuplUcebna = row.m_pUcebna;
    CRok* pRok = m_doc.GetRokForDay(-1);
    if ((!pUcitel && !pSuplUcebna) || !pRok) return;
    // Candidates belong to the document, while cards refer to the timetable's own teachers and
    // rooms. The counterpart may be missing, which leaves the pointer null.
    const CUcitel* pTeacher = pUcitel ? pUcitel->Resolve(pRok) : nullptr;
    const CUcebna* pRoom = pSuplUcebna ? pSuplUcebna->Resolve(pRok) : nullptr;
    // The candidate's lessons at the period: a teacher's lesson to move elsewhere when he takes
    // this one, the lesson a room holds then.
    std::vector<std::pair<const CKarta*, int>> lessons;
    CMenuModel menu;
    if ((pTeacher || pRoom) && nPeriod >= 0) {
        // Looks for cards that are placed, have a lesson, and take place on the current day.
        for (const CKarta* k : pRok->m_lstKarty) {
            if (!k->m_nPlaced || k->m_nPeriod < 0 || !k->m_pHodina || !m_doc.CardTakesPlace(m_doc.m_nCurrentDay, *k))
                continue;
            // A card covers its starting period and the following ones up to its length: period 3
            // with length 2 covers 3 and 4.
            if (nPeriod < k->m_nPeriod || nPeriod >= k->m_nPeriod + k->GetLength()) continue;
            if (pTeacher && !k->m_pHodina->m_lstUcitelia.Contains(pTeacher)) continue;
            if (pRoom) {
                CFastObList rooms;
                k->GetUcebna(rooms);
                if (!rooms.Contains(pRoom)) continue;
            }
            CMenuEntry e;
            // The ids count up in step with lessons, so the chosen id minus 32781 is the index of
            // the card; entry and pair have to be added together.
            e.m_nId = 32781 + static_cast<int>(lessons.size());
            const CHodina* h = k->m_pHodina;
            e.m_strText = TranslateText("#3196") + " " +
                          (h->m_pPredmet ? h->m_pPredmet->m_strShortName : std::string()) + " " +
                          h->GetUcitelText(false, true) + " " + h->GetTriedaAndSkupinaText();
            menu.m_entries.push_back(e);
            lessons.emplace_back(k, nPeriod - k->m_nPeriod);
        }
    }
    // The candidate's own timetable of the day: the teacher's, or the room's.
    CMenuEntry timetable;
    timetable.m_nId = 5219;
    timetable.m_strText = TranslateText("#2757") + ": " + (pUcitel ? pUcitel->m_strName : pSuplUcebna->m_strName);
    if (pTeacher || pRoom) menu.m_entries.push_back(timetable);
    // With neither a lesson nor a timetable there is nothing to choose, so no empty menu is
    // opened.
    if (menu.m_entries.empty()) return;
    const int nId = TrackPopupMenu(menu, ClientToScreen(point));
    if (nId == 5219) {
        if (pTeacher)
            ShowFloatingTimetable(2, const_cast<CUcitel*>(pTeacher));
        else
            ShowFloatingTimetable(3, const_cast<CUcebna*>(pRoom));
    } else if (nId >= 32781 && nId - 32781 < static_cast<int>(lessons.size())) {
        const auto& [pKarta, nOffset] = lessons[static_cast<std::size_t>(nId - 32781)];
        SubstituteLesson(pKarta, nOffset);
    }
    Refresh(true);
}

void CZWnd::CopyAbsencesFromPreviousDay() {
    if (m_doc.m_nCurrentDay <= 0) return;
    if (tyvBox(TranslateText("#2559"), "", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // Stored only if at least one absence was really copied; the first day has none before it and
    // is turned away above.
    if (m_doc.CopyAbsencesFromPreviousDay() > 0) Save();
    Refresh(true);
}

void CZWnd::EditDayNote() {
    if (m_actions.EditDayNote()) Save();
    // In the preview a repaint is enough, since OnPaint makes the printout anew each time;
    // otherwise the list and panels are refreshed.
    if (m_bPrintPreview)
        Invalidate();
    else
        Refresh(true);
}

void CZWnd::EditTimeOff(CSuplUcitel* pUcitel) {
    if (!pUcitel) return;
    // The editor needs the teacher's time map for the current day; if there is none, the user gets
    // a message, the log a line, and no dialog opens.
    if (!m_doc.GetTimeMapForDay(*pUcitel, -1)) {
        tyvBox("Problem with missing Timeoff", "", MB_OK);
        m_doc.WriteDailyLog("Absent supltimeoff");
        return;
    }
    if (m_actions.EditTimeOff(*pUcitel)) {
        Save();
        Refresh(true);
    }
}

void CZWnd::MergeTeacher(CSuplUcitel* pUcitel) {
    std::string name;
    if (!pUcitel || !m_actions.AskText(TranslateText("#6972"), name)) return;
    CSuplUcitel* pTarget = m_doc.FindTeacher(name);
    // The name has to lead to another teacher: an unknown one and the teacher himself are both
    // refused.
    if (!pTarget || pTarget == pUcitel) {
        tyvBox(TranslateText("#6973"), "", MB_OK);
        return;
    }
    // The backup is made before the merge, so that it holds both teachers.
    m_actions.SaveAutomaticBackup();
    m_doc.MergeTeacher(pUcitel, pTarget);
    // The merged teacher may no longer exist, so the selection is dropped and pUcitel is not used
    // after this point.
    m_list.m_nSelected = -1;
    Save();
    tyvBox(TranslateText("#6974"), "", MB_OK);
    Refresh(true);
}

void CZWnd::ClearAlternativeName(CSuplUcitel* pUcitel) {
    if (!pUcitel) return;
    pUcitel->m_strAltName.clear();
    Save();
    tyvBox(TranslateText("#6975"), "", MB_OK);
    Refresh(true);
}

void CZWnd::OnRButtonDown(unsigned /*nFlags*/, CPoint point) {
    if (m_bClosing) return;
    if (m_bPrintPreview) {
        // The right button on a column of the sheet's table: the column's settings; elsewhere
        // on the sheet: the settings of its table.
        const int nColumn = m_previewTable.HitColumn(point.x, point.y);
        // Table and column come from the geometry of the last painting and are used as indexes
        // into the print columns, so both are checked against the array's size first.
        if (nColumn >= 0 && m_previewTable.m_nTable >= 0 && m_previewTable.m_nTable < kSuplColumnTables &&
            nColumn < kSuplTableColumns) {
            CTlacStlpec& column =
                m_doc.m_printColumns
                    .m_columns[static_cast<std::size_t>(m_previewTable.m_nTable)][static_cast<std::size_t>(nColumn)];
            if (m_actions.EditPrintColumn(column)) {
                Save();
                SetPrintPreview(true);
            }
            return;
        }
        CTlacZostavaSupl* pReport = m_doc.GetCurrentPrintReport();
        // The dialog is the last condition, so it opens only for a click on the sheet itself; the
        // grey area around it does nothing.
        if (pReport && PlannerPreviewSheet(GetClientRect(), m_doc.m_nLandscape != 0).PtInRect(point) &&
            m_actions.EditPrintGrid(*pReport)) {
            Save();
            SetPrintPreview(true);
        }
        return;
    }
    if (m_pCandidates && m_pCandidates->IsVisible() && m_pCandidates->HitTest(point.x, point.y)) {
        const int nRow = m_pCandidates->HitCandidate(point.x, point.y);
        if (nRow < 0) return;
        // The distance from the first period column, after the border of 1 and the name column.
        // With the list at 200, names 120 wide and periods 20 wide, x = 385 gives 64 and so period
        // 3.
        const int x = point.x - m_pCandidates->m_listRect.left - 1 - m_pCandidates->m_nNameWidth;
        // The sign is tested before dividing, because a small negative distance divided by the
        // width would give 0 and be taken for the first period.
        const int nPeriod = x < 0 || m_pCandidates->m_nPeriodWidth <= 0 ? -1 : x / m_pCandidates->m_nPeriodWidth;
        // A click to the right of the last period is passed on as -1, like one on the name.
        ShowCandidateMenu(nRow, nPeriod < m_pCandidates->m_nPeriodCount ? nPeriod : -1, point);
        return;
    }
    if (!m_pTable || !m_pTable->HitTest(point.x, point.y)) return;
    const int nRow = m_pTable->HitRow(point.x, point.y);
    if (nRow >= 0) ShowRowMenu(nRow, point);
}

void CZWnd::OnRButtonUp(unsigned nFlags, CPoint point) {
    if (m_bClosing || m_bPrintPreview || !m_pRoot) return;
    if (m_pTable && m_pTable->HitRow(point.x, point.y) == -2) {
        // A right click on a column header switches the column's short names.
        const int nColumn = m_pTable->HitColumn(point.x);
        // The number travels inside the pointer argument, and command 20 turns it back. Column 0
        // holds the pictures and has nothing to shorten.
        if (nColumn >= 1) ExecuteCommand(20, reinterpret_cast<void*>(static_cast<std::intptr_t>(nColumn - 1)));
        return;
    }
    if (m_pRoot->HitTest(point.x, point.y)) m_pRoot->OnRButtonUp(nFlags, point.x, point.y);
}

std::string CZWnd::GetToolTipText(CPoint point) const {
    // The full title is offered only while the panel has had to cut it and the mouse is over it;
    // an empty text means no tooltip.
    if (IsPrintPreviewShown() || !m_pTitle || !m_pTitle->m_bTitleCut || !m_pTitle->GetRect().PtInRect(point)) return {};
    return m_pTitle->GetTitleText();
}

void CZWnd::OnMouseMove(unsigned nFlags, CPoint point) {
    if (m_bClosing) return;
    if (m_bPrintPreview) {
        if (m_nDraggedBorder >= 0) {
            // Only the line's place is noted here; the column width changes when the button is
            // released.
            m_nDragX = point.x;
            Invalidate();
        }
        return;
    }
    if (!m_pRoot) return;
    // Captured moves are passed on even when the mouse has left the tree's area, which keeps a
    // drag alive there.
    if (m_pRoot->HitTest(point.x, point.y) || HasCapture()) m_pRoot->OnMouseMove(nFlags, point.x, point.y);
    if (HasCapture()) Invalidate();
}

void CZWnd::OnMouseWheel(unsigned /*nFlags*/, int nDelta, CPoint point) {
    if (m_bPrintPreview) return;
    // One event moves three rows, whatever the size of nDelta; a positive value goes towards the
    // top.
    const int nStep = nDelta > 0 ? -3 : 3;
    if (m_pTable && m_pTable->HitTest(point.x, point.y)) {
        // The last position that still fills the table: with 30 rows and 12 visible the top row
        // goes no further than 18. If all rows fit, the limit is 0.
        const int nMax = std::max(0, m_list.GetRowCount() - m_pTable->GetVisibleRowCount());
        m_list.m_nTopRow = std::clamp(m_list.m_nTopRow + nStep, 0, nMax);
    } else if (m_pCandidates && m_pCandidates->HitTest(point.x, point.y)) {
        const int nVisible = std::max(1, m_pCandidates->m_listRect.Height() / CZKtoSuplList::kItemHeight);
        const int nMax = std::max(0, static_cast<int>(m_candidateRows.size()) - nVisible);
        m_pCandidates->m_nTopRow = std::clamp(m_pCandidates->m_nTopRow + nStep, 0, nMax);
    }
    Invalidate();
}

// Handles the keys of the list; in the preview only Escape has an effect, and it closes the
// preview.
void CZWnd::OnKeyDown(unsigned nChar, unsigned /*nRepCnt*/, unsigned /*nFlags*/) {
    constexpr unsigned kUp = 0x26, kDown = 0x28, kReturn = 0x0D, kDelete = 0x2E, kEscape = 0x1B;
    if (m_bPrintPreview) {
        if (nChar == kEscape) SetPrintPreview(false);
        return;
    }
    if (!m_pTable) return;
    if (nChar == kUp || nChar == kDown) {
        const int n =
            std::clamp(m_list.m_nSelected + (nChar == kUp ? -1 : 1), 0, std::max(0, m_list.GetRowCount() - 1));
        if (m_list.GetRowCount() > 0) m_pTable->SelectRow(n);
        ExecuteCommand(18);
    } else if (nChar == kReturn) {
        // Enter accepts the marked candidate if there is one, which is the first in the ranking
        // unless the user chose another. Otherwise it edits the row's object, and in an empty list
        // it leads to a new item.
        if (m_nMode == PlannerSubstitutions && m_nCandidate >= 0)
            AcceptCandidate(m_nCandidate);
        else
            ExecuteCommand(17, m_list.GetItemData(m_list.m_nSelected));
    } else if (nChar == kDelete) {
        RemoveSelectedItem();
    }
    Invalidate();
}
