/*
 * Holds one open timetable document together: its year (m_pRok), the objects that point into that
 * year, the registered views, the print reports and the error pane. The constructor builds an
 * empty year, the report object slots and a default report of each built-in kind; AdoptRok swaps
 * in another year by emptying what refers to the old one, then building the same set again. Report
 * layouts come from one table, which ApplyDefaultZostava turns into page, row and column tables.
 * Changes reach the views through UpdateAllViews as a hint number with an optional object.
 */
#include "document/CPuxDoc.h"

#include <algorithm>

#include "document/CPositionsRecord.h"
#include "document/CVyberVeci.h"
#include "document/PlacementView.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "model/RecordPalette.h"
#include "online/CFeedback.h"
#include "platform/Translate.h"
#include "printing/CFilter.h"
#include "printing/CPrintKartyManag.h"
#include "printing/render/CTlacTempData.h"
#include "printing/render/CTlacZostava.h"
#include "records/CBudova.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"

IMPLEMENT_DYNCREATE(CPuxDoc, CObject)
IMPLEMENT_DYNCREATE(CXmlTimetable, CObject)

SPuxDocEnvironment& GetPuxDocEnvironment() {
    // One environment for the whole program, made on the first call. A document copies
    // m_nShellValue when it is constructed, so a value set later does not reach documents that
    // already exist; m_RefreshControls is read at each use.
    static SPuxDocEnvironment s_environment;
    return s_environment;
}

namespace {
// The constructor and AdoptRok both create slots 0 to 8. The object types in the built-in report
// tables stay within the same range.
constexpr int kZostavaObjectSlots = 9;
// Sent with the error item itself as the hint object, both when an item is shown and when it is
// taken away.
constexpr int kHintErrorItem = 110;
/// The generator behind the quick check.
IErrorItemCollector* g_pErrorItemCollector = nullptr;
/// Engine parameters of the quick check.
constexpr const char* kQuickCheckParams =
    "m_nEngine_OptimalizujBody=2 threads=1 jit=0 t2=1000 m_nengine_max_vykop_celkom=40";
}  // namespace

IErrorItemCollector* GetErrorItemCollector() { return g_pErrorItemCollector; }
// The pointer is only stored, not owned: the collector has to outlive its use, or be replaced by
// null first. With null, RebuildErrorList leaves the list empty.
void SetErrorItemCollector(IErrorItemCollector* pCollector) { g_pErrorItemCollector = pCollector; }

CPuxDoc::CPuxDoc() {
    // The year comes first because the picked and highlighted cards, the report slots and the
    // default reports below all store this pointer.
    m_pRok = new CRok(this);
    m_pRok->SetServices(&m_RokServices);
    m_pRok->m_nMode = 1;

    if (GetLanguageLetter() == 'B') {
        // A new Hebrew timetable: one term and week, six days of nine periods.
        m_pRok->m_nHebrewOptionA = 1;
        m_pRok->m_bHebrewOptionB = true;
        m_pRok->SetObdobieCounts(1, 1, 6);
        m_pRok->SetPeriodCount(9);
        m_pRok->m_nMode = 1;
        m_pRok->m_nHebrewDayOption = 6;
        m_bViewOption = 1;
        m_pRok->m_bHebrewOptionC = true;
        m_pRok->m_nHebrewOptionD = 1;
    }

    m_timeCreated = CTime::GetCurrentTime();
    m_timeOpened = m_timeCreated;
    m_AnalysisHeat.fill(-1.0f);
    m_Selector.m_pDocument = this;
    m_PickedHodina.m_pRok = m_pRok;
    m_HighlightedHodina.m_pRok = m_pRok;
    for (CXList& list : m_Selections) list.m_bOwnsObjects = true;

    m_pCardPrint = new CPrintKartyManag(this);
    m_pPrintTemp = new CTlacTempData;
    m_pFeedback = new CFeedback;
    CreateTypeQuestions();

    // Added in index order, so a slot's place in the list equals the number it was made with.
    for (int i = 0; i < kZostavaObjectSlots; ++i) {
        auto* pSlot = new CTlacDefObject(i);
        pSlot->m_pRok = m_pRok;
        m_ZostavaObjects.AddTail(pSlot);
    }
    EnsureDefaultZostavy();

    // The creation time in whole seconds, written as a decimal number.
    m_strStampCreated = std::to_string(m_timeCreated.GetTime());
    m_Positions = new PositionsRecord;
    m_nShellValue = GetPuxDocEnvironment().m_nShellValue;
}

CPuxDoc::~CPuxDoc() {
    // The analysis thread has to be finished before anything is freed, as it could still be using
    // the document.
    StopAnalysisThread();
    delete m_Positions;
    m_pKeptCheck.reset();
    m_ErrorList.DeleteAll();
    // Reports, report objects and selections refer to the year: they go before it.
    m_pCurrentZostava = nullptr;
    m_Zostavy.RemoveAll();
    m_ZostavaObjects.RemoveAll();
    for (CXList& list : m_Selections) list.RemoveAll();
    delete m_pCardPrint;
    // The undo data goes just before the year, the same order as in AdoptRok.
    m_pUndo.reset();
    delete m_pRok;
    delete m_pCompareDoc;
    delete m_pServerEntry;
    delete m_pPrintTemp;
    delete m_pFeedback;
    delete m_pCurrentError;
    m_Advisors.RemoveAll();
    m_QuestionAnswers.RemoveAll();
}

// The first item with the id decides; -1 means that no item has it.
int CPuxDoc::GetQuestionAnswer(int nItemId) const {
    for (CObject* p : m_QuestionAnswers) {
        const auto* pItem = static_cast<const CTypPuxvrhuOtazky*>(p);
        if (pItem->m_nId == nItemId) return pItem->m_nAnswer;
    }
    return -1;
}

// --- views -------------------------------------------------------------------------------

void CPuxDoc::UpdateAllViews(int nHint, CObject* pHint) {
    // A view may detach itself while it is told: walk a copy.
    const std::vector<IPuxDocView*> views = m_Views;
    // Each view is looked up again before it is told. With views A, B and C, if A removes B during
    // its update, B is skipped and C is still told; a view added meanwhile waits for the next
    // update.
    for (IPuxDocView* pView : views)
        if (std::find(m_Views.begin(), m_Views.end(), pView) != m_Views.end()) pView->OnUpdate(this, nHint, pHint);
}

void CPuxDoc::AddView(IPuxDocView* pView) {
    // Null and views already registered are ignored, so a view gets one call per update however
    // often it was added.
    if (pView && std::find(m_Views.begin(), m_Views.end(), pView) == m_Views.end()) m_Views.push_back(pView);
}

void CPuxDoc::RemoveView(IPuxDocView* pView) { std::erase(m_Views, pView); }

// --- the year ----------------------------------------------------------------------------

void CPuxDoc::AdoptRok(std::unique_ptr<CRok> pRok) {
    // Null leaves the document and its present year untouched.
    if (!pRok) return;
    // From here to the deletion of the old year, what refers to it is emptied or deleted. A new
    // member that keeps a pointer into the year needs a line here and in the destructor.
    m_pCurrentZostava = nullptr;
    m_Zostavy.RemoveAll();
    m_ZostavaObjects.RemoveAll();
    for (CXList& list : m_Selections) list.RemoveAll();
    for (CObList& list : m_Selector.m_Lists) list.RemoveAll();
    // Nothing may keep pointing into the old year.
    m_PickedHodina.Clear(true);
    m_bPickedOffGrid = false;
    m_HighlightedHodina.Clear(true);
    ClearErrorList();
    NoteYearChanged();
    m_lastGenerCardCounters.clear();
    delete m_pCurrentError;
    m_pCurrentError = nullptr;
    // The print manager is deleted with the old year still in place and made again further down,
    // once m_pRok is the new year.
    delete m_pCardPrint;
    m_pCardPrint = nullptr;
    m_pUndo.reset();
    delete m_pRok;
    // The document owns the year from this line on; the destructor or the next AdoptRok deletes
    // it.
    m_pRok = pRok.release();
    // The new year may have been built elsewhere, so its link back to this document and its
    // services are set before anything below uses it.
    m_pRok->m_pDocument = this;
    m_pRok->SetServices(&m_RokServices);
    m_PickedHodina.m_pRok = m_pRok;
    m_HighlightedHodina.m_pRok = m_pRok;
    m_pCardPrint = new CPrintKartyManag(this);
    for (int i = 0; i < kZostavaObjectSlots; ++i) {
        auto* pSlot = new CTlacDefObject(i);
        pSlot->m_pRok = m_pRok;
        m_ZostavaObjects.AddTail(pSlot);
    }
    // All reports were removed above, so this creates the full default set for the new year and
    // makes kind 0 current.
    EnsureDefaultZostavy();
    ResetUndo();
}

int CPuxDoc::GetPlacedCardCount() const {
    int n = 0;
    for (const CKarta* pKarta : m_pRok->m_lstKarty)
        if (pKarta->IsPlaced()) ++n;
    return n;
}

void CPuxDoc::StopAnalysisThread() {
    // Without a running thread there is nothing to wait for, and the stop flag is left alone.
    if (!m_hAnalysisThread.joinable()) return;
    // The flag asks the thread to end, and join blocks the caller until it has. The flag is
    // cleared only afterwards, so that the thread cannot miss it and a later run does not start
    // with the stop request set.
    m_bStopAnalysis = true;
    m_hAnalysisThread.join();
    m_bStopAnalysis = false;
}

// --- small shared operations -----------------------------------------------------------------

void CPuxDoc::SetListSortOrder(const std::vector<int>& order, int nIndex) {
    // An index outside 0 to kSortOrders - 1 is ignored without a message.
    if (nIndex < 0 || nIndex >= kSortOrders) return;
    m_SortOrders[static_cast<std::size_t>(nIndex)] = order;
}

bool CPuxDoc::HasSelectorItems() const { return m_Selector.HasObjects(); }

// Kinds 1 and 5 both give the rooms; an unknown kind gives null. The pointer leads into the
// present year and is invalid once AdoptRok has replaced it.
const CFastObList* CPuxDoc::GetSelectionKindList(int nKind) const {
    switch (nKind) {
    case 0: return &m_pRok->m_lstTriedy;
    case 1: return &m_pRok->m_lstUcebne;
    case 2: return &m_pRok->m_lstUcitelia;
    case 3: return &m_pRok->m_lstPredmety;
    case 4: return &m_pRok->m_lstZiaci;
    case 5: return &m_pRok->m_lstUcebne;
    default: return nullptr;
    }
}

void CPuxDoc::MatchSelection(CObList& out, int nKind, const CVyberVeci& selection) const {
    // Emptied before the checks, so kind 4 and unknown kinds give an empty result and not the
    // caller's old contents.
    out.RemoveAll();
    if (nKind == 4) return;  // stored student selections are not matched back
    const CFastObList* pList = GetSelectionKindList(nKind);
    if (!pList) return;
    for (CObject* p : *pList) {
        const auto* pRecord = dynamic_cast<const CRecord*>(p);
        // The bars on both sides force a whole-name match: the key "|10.A|" does not match a
        // record named "0.A". Matches come out in the order of the year's list, not of the key,
        // and records sharing a name all match.
        if (pRecord && selection.m_strKey.find("|" + pRecord->GetName() + "|") != std::string::npos) out.AddTail(p);
    }
}

// Fills two texts: the key from full names, which MatchSelection reads back, and the display text
// from short names, with neighbours joined into ranges.
void CPuxDoc::BuildSelection(CVyberVeci& out, int nKind, const CObList& records) const {
    out.m_strKey.clear();
    out.m_strDisplay.clear();
    const CFastObList* pList = GetSelectionKindList(nKind);
    std::string rangeFirst, rangeLast;
    bool bInRange = false;
    int nLastIndex = -1;
    // Writes out the range collected so far, as one name when it holds a single record; does
    // nothing before the first record.
    auto CloseRange = [&]() {
        if (!bInRange) return;
        if (!out.m_strDisplay.empty()) out.m_strDisplay += ", ";
        out.m_strDisplay += rangeFirst == rangeLast ? rangeFirst : rangeFirst + "-" + rangeLast;
    };
    for (CObject* p : records) {
        const auto* pRecord = dynamic_cast<const CRecord*>(p);
        if (!pRecord) continue;
        out.m_strKey += "|" + pRecord->GetName();
        // A record that directly follows the previous one in the year's list extends the range.
        const int nIndex = pList ? pList->Find(p) : -1;
        // Records at list positions 0, 1, 2 and 5 with short names A, B, C and F give "A-C, F". A
        // record not found in the list has index -1 and so starts a range of its own, as does the
        // one after it.
        if (bInRange && nIndex >= 0 && nLastIndex >= 0 && nIndex == nLastIndex + 1) {
            rangeLast = pRecord->GetShortName();
        } else {
            CloseRange();
            rangeFirst = rangeLast = pRecord->GetShortName();
            bInRange = true;
        }
        nLastIndex = nIndex;
    }
    // The last range is still open when the loop ends and would be missing from the display text
    // without this call.
    CloseRange();
    // The closing bar lets MatchSelection find the last name too: names A and B give "|A|B|". An
    // empty selection keeps an empty key.
    if (!out.m_strKey.empty()) out.m_strKey += "|";
}

// --- print reports ----------------------------------------------------------------------------

CTlacZostava* CPuxDoc::CreateZostavaCopy(int nKind) const {
    // The copy is not added to m_Zostavy; the caller has to delete it. It takes the settings of
    // the first report of the kind, or the plain defaults when there is none.
    auto* pCopy = new CTlacZostava;
    pCopy->m_pRok = m_pRok;
    pCopy->m_nTyp = nKind;
    const CTlacZostava* pSource = nullptr;
    for (CObject* p : m_Zostavy)
        if (static_cast<const CTlacZostava*>(p)->m_nTyp == nKind) {
            pSource = static_cast<const CTlacZostava*>(p);
            break;
        }
    if (pSource)
        pCopy->CopyFrom(*pSource);
    else
        pCopy->ResetToDefaults();
    pCopy->m_bPreviewCopy1 = pCopy->m_bPreviewCopy2 = true;
    return pCopy;
}

void CPuxDoc::EnsureDefaultZostavy() {
    // The skipped numbers, 11 to 14 and 16, are those without a row in DocDefaultReports. Kinds
    // already present keep their settings, so only gaps are filled.
    for (int t = 0; t <= 28; ++t) {
        if (t >= 11 && t <= 14) continue;
        if (t == 16) continue;
        if (!FindZostava(t)) CreateDefaultZostavy(t);
    }
    // Kind 0 exists by now, because the loop creates it when missing, so the current report is not
    // null afterwards.
    m_pCurrentZostava = FindZostava(0);
}

void CPuxDoc::DeletePrintReportCardStyles() {
    for (CObject* p : m_Zostavy) static_cast<CTlacZostava*>(p)->m_CardStyles.RemoveAll();
}

CTlacZostava* CPuxDoc::FindZostava(int nKind) const {
    // With several reports of one kind, the first in the list is returned.
    for (CObject* p : m_Zostavy)
        if (static_cast<CTlacZostava*>(p)->m_nTyp == nKind) return static_cast<CTlacZostava*>(p);
    return nullptr;
}

namespace {

/// The built-in tables of a report kind: page, row and column tables (object types), the
/// fit flags, the cell type and whether a new document selects it.
struct SDocDefaultReport {
    int nKind;
    std::vector<int> page, rows, columns;
    // Without effect for the kinds that ApplyDefaultZostava treats as one record per page: kind 0
    // has false for both here, yet ends with both fixed-size flags at 0.
    bool bFitHeight, bFitWidth;
    int nCellType;
    // True for kinds 0, 22, 23 and 24, so GetPrintedZostavy returns these four for a new document.
    bool bSelected;
};

const std::vector<SDocDefaultReport>& DocDefaultReports() {
    static const std::vector<SDocDefaultReport> kReports = {
        {0, {4}, {0}, {1}, false, false, 0, true},    {1, {5}, {0}, {1}, false, false, 0, false},
        {2, {8}, {0}, {1}, false, false, 0, false},   {3, {7}, {0}, {1}, false, false, 0, false},
        {4, {6}, {0}, {1}, false, false, 1, false},   {5, {}, {4}, {0, 1}, true, false, 0, false},
        {6, {}, {5}, {0, 1}, true, false, 0, false},  {7, {}, {7}, {0, 1}, true, false, 0, false},
        {8, {}, {4}, {0, 1}, true, true, 0, false},   {9, {}, {5}, {0, 1}, true, true, 0, false},
        {10, {}, {7}, {0, 1}, true, true, 0, false},  {15, {}, {4}, {6}, true, false, 2, false},
        {17, {}, {8}, {0, 1}, true, false, 0, false}, {18, {}, {6}, {0, 1}, true, false, 1, false},
        {19, {4}, {1}, {0}, false, false, 0, false},  {20, {5}, {1}, {0}, false, false, 0, false},
        {21, {}, {0, 1}, {5}, true, false, 0, false}, {22, {4}, {0}, {1}, false, false, 0, true},
        {23, {5}, {0}, {1}, false, false, 0, true},   {24, {5}, {0}, {1}, false, false, 0, true},
        {25, {}, {5}, {6}, true, false, 3, false},    {26, {0, 4}, {}, {1}, false, false, 0, false},
        {27, {}, {5}, {}, true, false, 0, false},     {28, {}, {4}, {}, true, false, 0, false},
    };
    return kReports;
}

}  // namespace

CTlacZostava* CPuxDoc::CreateDefaultZostavy(int nKind) {
    CTlacZostava* pReport = FindZostava(nKind);
    // An existing report of the kind is reset in place, so pointers to it stay valid; only a
    // missing one is created and added to the list.
    if (!pReport) {
        pReport = new CTlacZostava;
        pReport->m_pRok = m_pRok;
        pReport->m_nTyp = nKind;
        m_Zostavy.AddTail(pReport);
    }
    ApplyDefaultZostava(*pReport, nKind);
    return pReport;
}

std::unique_ptr<CTlacZostava> CPuxDoc::MakePrintCopy(const CTlacZostava& report) const {
    auto pCopy = std::make_unique<CTlacZostava>();
    pCopy->m_pRok = m_pRok;
    pCopy->m_nTyp = report.m_nTyp;
    pCopy->CopyFrom(report);
    // The built-in layout goes into the copy alone; the document's report stays without tables.
    TakeBuiltInLayout(*pCopy);
    return pCopy;
}

bool CPuxDoc::TakeBuiltInLayout(CTlacZostava& report) const {
    // One row or column table is enough to count as a layout of its own, which is left unchanged.
    // Page tables alone do not count.
    if (report.m_RowTables.GetCount() != 0 || report.m_ColumnTables.GetCount() != 0) return false;
    // A report stored without any table prints the built-in layout of its kind: its tables and
    // fit flags, and each size, orientation and split still at the plain value of a report
    // (what a user chose stays), and the kind's extra rows and columns when it has none.
    CTlacZostava plain, builtIn;
    // Two scratch reports of the same kind: one with the plain defaults, to recognise values
    // nobody changed, and one with the built-in layout, to take values from.
    plain.m_pRok = builtIn.m_pRok = m_pRok;
    plain.m_nTyp = builtIn.m_nTyp = report.m_nTyp;
    plain.ResetToDefaults();
    ApplyDefaultZostava(builtIn, report.m_nTyp);
    report.m_RowTables = builtIn.m_RowTables;
    report.m_ColumnTables = builtIn.m_ColumnTables;
    report.m_PageTables = builtIn.m_PageTables;
    report.m_bFixedCellHeight = builtIn.m_bFixedCellHeight;
    report.m_bFixedCellWidth = builtIn.m_bFixedCellWidth;
    report.m_nCellType = builtIn.m_nCellType;
    // For kind 27 a header width still at the plain value becomes 2500, while any other width
    // stays. A value set on purpose to the plain one cannot be told apart and is replaced as well.
    const auto take = [](auto& value, const auto& plainValue, const auto& builtInValue) {
        if (value == plainValue) value = builtInValue;
    };
    take(report.m_bLandscape, plain.m_bLandscape, builtIn.m_bLandscape);
    take(report.m_nPagesAcross, plain.m_nPagesAcross, builtIn.m_nPagesAcross);
    take(report.m_nPagesDown, plain.m_nPagesDown, builtIn.m_nPagesDown);
    take(report.m_nHeaderWidth, plain.m_nHeaderWidth, builtIn.m_nHeaderWidth);
    take(report.m_nHeaderHeight, plain.m_nHeaderHeight, builtIn.m_nHeaderHeight);
    take(report.m_nCellHeight, plain.m_nCellHeight, builtIn.m_nCellHeight);
    take(report.m_dTextSizeFactor, plain.m_dTextSizeFactor, builtIn.m_dTextSizeFactor);
    // Extras are not copied from the scratch report but added directly, and only where the report
    // has none.
    AddBuiltInExtras(report);
    return true;
}

void CPuxDoc::AddBuiltInExtras(CTlacZostava& report) {
    // The daily attendance sheet's rows under the periods; the duty list's and the class list's
    // property columns beside the names.
    if (report.m_nTyp == 26 && report.m_ExtraRows.GetCount() == 0) report.AddAttendanceRows();
    // The checks for a count of zero keep existing extras and prevent a second set when the
    // defaults are applied again. The rows of kind 26 are handled before this return, so extra
    // columns do not hold them back.
    if (report.m_ExtraColumns.GetCount() != 0) return;
    // The duty list: the teachers' duty days and places (a custom field of that name) and their
    // classes; the class list: the class teacher and the home classroom.
    if (report.m_nTyp == 27) {
        report.AddTeacherPropertyColumn("Nöbet Günü Ve Yeri", 45);
        report.AddTeacherPropertyColumn("#1052", 45);
    }
    if (report.m_nTyp == 28) {
        report.AddClassPropertyColumn("#1532", 45);
        report.AddClassPropertyColumn("#1067", 45);
    }
}

void CPuxDoc::ApplyDefaultZostava(CTlacZostava& report, int nKind) {
    CTlacZostava* pReport = &report;
    // Tables and settings are cleared first, so this also works on a report already in use. A kind
    // without a built-in row ends with no tables and the plain defaults.
    pReport->m_ColumnTables.RemoveAll();
    pReport->m_RowTables.RemoveAll();
    pReport->m_PageTables.RemoveAll();
    pReport->ResetToDefaults();
    for (const SDocDefaultReport& d : DocDefaultReports()) {
        if (d.nKind != nKind) continue;
        for (int n : d.page) pReport->AddPageTable(n);
        for (int n : d.rows) pReport->AddRowTable(n);
        for (int n : d.columns) pReport->AddColumnTable(n);
        // The stored flags are "fixed size"; "fit" is their negation.
        pReport->m_bFixedCellHeight = d.bFitHeight ? 0 : 1;
        pReport->m_bFixedCellWidth = d.bFitWidth ? 0 : 1;
        // Overrides the two flags just set from the table, so it has to come after them.
        if (nKind <= 4 || (nKind >= 19 && nKind <= 20) || (nKind >= 22 && nKind <= 24) || nKind == 26) {
            // One record per page: the grid fills the page both ways.
            pReport->m_bFixedCellHeight = 0;
            pReport->m_bFixedCellWidth = 0;
        }
        pReport->m_nCellType = d.nCellType;
        pReport->m_bSelected = d.bSelected;
        // These sizes differ from the plain defaults on purpose by kind. They must follow
        // ResetToDefaults, and TakeBuiltInLayout passes them on to reports stored without tables.
        if (nKind == 22 || nKind == 23) pReport->m_nHeaderWidth = 500;
        if (nKind == 22) pReport->m_dTextSizeFactor = 0.1;
        if (nKind == 24) {
            pReport->m_nPagesDown = 2;
            pReport->m_nHeaderWidth = 1000;
        }
        if (nKind == 26) pReport->m_nPagesAcross = 2;
        if (nKind == 27 || nKind == 28) {
            pReport->m_bLandscape = false;
            pReport->m_nHeaderWidth = 2500;
            pReport->m_nHeaderHeight = 700;
            pReport->m_nCellHeight = 400;
        }
        AddBuiltInExtras(*pReport);
    }
    // Runs last, when the tables have been added, and also for kinds without a built-in row.
    pReport->ArrangePeriodTables(true);
}

void CPuxDoc::SetCurrentZostava(int nKind) {
    m_pCurrentZostava = FindZostava(nKind);
    // Leaves the current report as the only one marked for printing. For a kind that does not
    // exist, the current report becomes null and every mark is cleared, so GetPrintedZostavy then
    // returns nothing.
    for (CObject* p : m_Zostavy) static_cast<CTlacZostava*>(p)->m_bSelected = p == m_pCurrentZostava;
}

std::vector<CTlacZostava*> CPuxDoc::GetPrintedZostavy() const {
    std::vector<CTlacZostava*> out;
    for (CObject* p : m_Zostavy)
        if (static_cast<CTlacZostava*>(p)->m_bSelected) out.push_back(static_cast<CTlacZostava*>(p));
    // With no report marked, the current one is printed; the result is empty only when that is
    // null too. The pointers still belong to the document.
    if (out.empty() && m_pCurrentZostava) out.push_back(m_pCurrentZostava);
    return out;
}

CFilter& CPuxDoc::GetPrintFilter() {
    // A filter works on one year, so it is made on first use and replaced when the document's year
    // is a different one.
    if (!m_pPrintFilter || m_pPrintFilter->m_pRok != m_pRok) m_pPrintFilter = std::make_unique<CFilter>(m_pRok);
    m_pPrintFilter->ValidateAll();
    return *m_pPrintFilter;
}

void CPuxDoc::DeleteAllZostavy() {
    // Cleared together with the list, since it points to one of the reports being removed.
    m_pCurrentZostava = nullptr;
    m_Zostavy.RemoveAll();
}

void CPuxDoc::ResetPrintReports() {
    DeleteAllZostavy();
    // Makes new report objects, so report pointers taken before the reset must not be used any
    // more.
    EnsureDefaultZostavy();
}

// --- error pane state -------------------------------------------------------------------------

void CPuxDoc::ClearErrorList() { m_ErrorList.RemoveAll(); }

void CPuxDoc::CloseErrorPane() {
    // The state is cleared even when the pane is not open; only the height and the view updates
    // depend on m_bErrorPaneOpen.
    m_nErrorPaneMode = 0;
    m_bErrorPaneOption = 0;
    delete m_pCompareDoc;
    m_pCompareDoc = nullptr;
    m_CompareTeachers.RemoveAll();
    m_CompareRooms.RemoveAll();
    m_CompareClasses.RemoveAll();
    ClearErrorList();
    delete m_pCurrentError;
    m_pCurrentError = nullptr;
    if (m_bErrorPaneOpen) {
        // The pane's height as the user left it is what it opens with next time.
        if (IErrorPaneSplitter* pSplitter = GetErrorPaneSplitter()) {
            int nCurrent = 0, nMinimum = 0;
            // Read before hint 102 is sent, while the pane still has its row.
            pSplitter->GetRowInfo(1, nCurrent, nMinimum);
            m_nErrorPaneHeight = nCurrent;
        }
        // Views get hint 0 while the flag still says open and hint 102 after it says closed, so a
        // view that reads the flag sees both states.
        UpdateAllViews(0);
        m_bErrorPaneOpen = 0;
        UpdateAllViews(102);
    }
}

void CPuxDoc::RebuildErrorList() {
    ClearErrorList();
    IErrorItemCollector* pCollector = GetErrorItemCollector();
    if (!pCollector) return;
    // Only modes 1 and 3 are passed on; any other, such as 2, is collected as mode 0.
    const int nMode = m_nErrorPaneMode == 1 || m_nErrorPaneMode == 3 ? m_nErrorPaneMode : 0;
    pCollector->CollectErrorItems(*m_pRok, kQuickCheckParams, nMode, m_bErrorPaneOption, m_ErrorList);
}

void CPuxDoc::NoteYearChanged() {
    // Whoever kept an earlier value can tell by comparing that the year has changed since. The
    // kept check describes the former state and is dropped with it.
    ++m_nChangeMark;
    m_pKeptCheck.reset();
}

void CPuxDoc::ShowErrorItem(const CObject* pItem) {
    // Null and objects that are not error items end the call here, leaving the current item on
    // show.
    const auto* pError = dynamic_cast<const IErrorItem*>(pItem);
    if (!pError) return;
    ITriedyView* pGrid = FindTriedyView(*this);
    if (pGrid) pGrid->RedrawAllRows();
    // The document shows its own clone, so the item stays valid when the error list is cleared or
    // rebuilt. It also allows the current item itself to be passed in, as that one is deleted only
    // at the end.
    CObject* pNew = pError->CloneErrorItem();
    auto* pNewError = dynamic_cast<IErrorItem*>(pNew);
    if (!pNewError) {
        delete pNew;
        return;
    }
    if (!pNewError->ShowRowsInGrid(pGrid)) {
        // The grid shows other records: switch to the kind of the item's first record it can show.
        for (CObject* pRecord : pNewError->GetErrorRecords()) {
            // These are view types, not the kinds of GetSelectionKindList: teachers are 3 here but
            // 2 there, rooms 4 here but 1 there.
            int nType = -1;
            if (dynamic_cast<CTrieda*>(pRecord))
                nType = 0;
            else if (dynamic_cast<CUcitel*>(pRecord))
                nType = 3;
            else if (dynamic_cast<CUcebna*>(pRecord))
                nType = 4;
            else if (dynamic_cast<CPredmet*>(pRecord))
                nType = 7;
            else if (dynamic_cast<CZiak*>(pRecord))
                nType = 8;
            // Records of other classes are passed over. The first one with a type decides the
            // switch, and the loop ends there whether or not the second attempt shows the rows.
            if (nType < 0) continue;
            SetActivePohladByType(nType);
            pNewError->ShowRowsInGrid(pGrid);
            break;
        }
    }
    CObject* pOld = m_pCurrentError;
    // The new item is in place before the views hear about the old one, and the old one is deleted
    // only after they have, because it travels as the hint object.
    m_pCurrentError = pNew;
    if (pOld) {
        UpdateAllViews(kHintErrorItem, pOld);
        delete pOld;
    }
    UpdateAllViews(kHintErrorItem, pNew);
}

void CPuxDoc::HideErrorItem() {
    CObject* pOld = m_pCurrentError;
    if (!pOld) return;
    // Set to null before the update, so views redrawing for the old item find no current one; the
    // item itself lives until they are done.
    m_pCurrentError = nullptr;
    UpdateAllViews(kHintErrorItem, pOld);
    delete pOld;
}

void CPuxDoc::SetActivePohlad(CObject* pPohlad) {
    // Choosing the pohlad that is already current does nothing, which spares the views a needless
    // update and the controls a refresh.
    if (!m_pPohladList || !pPohlad || m_pPohladList->GetCurrentPohlad() == pPohlad) return;
    m_pPohladList->SetCurrentPohlad(pPohlad);
    UpdateAllViews(12);
    const SPuxDocEnvironment& env = GetPuxDocEnvironment();
    if (env.m_RefreshControls) env.m_RefreshControls(this);
}

void CPuxDoc::SetActivePohladByType(int nType) {
    if (!m_pPohladList) return;
    const CObject* pCurrent = m_pPohladList->GetCurrentPohlad();
    // A current pohlad of the wanted type is kept even if it is not the first of that type. When
    // none of the type exists, the current one stays.
    if (pCurrent && m_pPohladList->GetPohladType(pCurrent) == nType) return;
    if (CObject* pFound = m_pPohladList->FindFirstPohladOfType(nType)) SetActivePohlad(pFound);
}

// --- load repairs -------------------------------------------------------------------------------

void CPuxDoc::RepairClassDivisions() {
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
        // Looks through all groups before changing one, because a single -1 means that the numbers
        // of the whole class have to move.
        bool bShift = false;
        for (CObject* p : pTrieda->m_lstSkupiny)
            if (static_cast<CSkupina*>(p)->m_nDelenie == -1) bShift = true;
        if (bShift) {
            // Every group moves by one, so groups that shared a division still do: -1, -1, 0, 1
            // becomes 0, 0, 1, 2, and the division count grows by one to match.
            for (CObject* p : pTrieda->m_lstSkupiny) static_cast<CSkupina*>(p)->m_nDelenie += 1;
            pTrieda->m_nDeleniaCount += 1;
        }
        if (pTrieda->m_lstSkupiny.GetCount() == 1 && pTrieda->m_nDeleniaCount == -1) pTrieda->m_nDeleniaCount = 1;
    }
}

void CPuxDoc::ApplyBuildingColours() {
    int i = 0;
    for (CBudova* pBudova : m_pRok->m_lstBudovy) {
        // The colour follows from the position in the list and replaces any the building had.
        // After kRecordPaletteSize buildings the palette starts again, so the building at that
        // index has the first one's colour.
        pBudova->m_rgbColor = GetRecordPaletteColour(i % kRecordPaletteSize);
        ++i;
    }
}
