// A print report's tables, card styles, page groups, paging and page drawing.

#include <algorithm>
#include <ctime>

#include "core/StringUtil.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CPeriod.h"
#include "model/CProperty.h"
#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "platform/CDC.h"
#include "platform/Translate.h"
#include "printing/CFilter.h"
#include "printing/CPrintKartaStyle.h"
#include "printing/CPrintKartyManag.h"
#include "printing/CPrintTemplate.h"
#include "printing/IPrintDocument.h"
#include "printing/PrintText.h"
#include "printing/render/CTlacRender.h"
#include "printing/render/CTlacZostava.h"
#include "printing/render/PrintCard.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/SummaryRecords.h"

namespace {

// Gives null both without a year and when the year's document does not offer the print interface,
// so callers test the result once for both cases.
const IPrintDocument* ReportDocumentOf(const CRok* pRok) {
    return pRok ? dynamic_cast<const IPrintDocument*>(pRok->m_pDocument) : nullptr;
}

// The first definition of the type in the document's list wins. The result is the document's own
// object, not a copy, and is null when there is no document or no such type.
CObject* ReportFindTable(const CRok* pRok, int nType) {
    if (const IPrintDocument* pDoc = ReportDocumentOf(pRok))
        for (CObject* p : pDoc->GetPrintReportObjects())
            if (auto* pDef = DynamicDowncast<CTlacDefObject>(p); pDef && pDef->m_nType == nType) return pDef;
    return nullptr;
}

// An object that is no table definition counts as type -1. That matches no case in CollectObjects
// or FindSummaryRecord, so such an entry yields no objects and no summary.
int ReportTableType(const CObject* p) {
    const auto* pDef = DynamicDowncast<CTlacDefObject>(p);
    return pDef ? pDef->m_nType : -1;
}

// The types follow the cases in CollectObjects: 4 classes, 5 teachers, 6 subjects, 7 classrooms, 8
// students. Days, periods, weeks and terms are 0 to 3 and are no records.
bool ReportIsRecordType(int nType) { return nType >= 4 && nType <= 8; }

}  // namespace

// The kind is the index into the table of text ids. Kinds with a name built another way leave an
// empty entry there and are answered before the lookup, so the table must keep its blanks for the
// later entries to stay in place.
std::string GetPrintKindName(int nKind) {
    static const char* const kNames[] = {"#1006", "#1005", "#2848", "#1295", "#2849", "#1004", "#1002", "#1294",
                                         "#1312", "#1313", "#1314", "",      "",      "",      "",      "#3107",
                                         "",      "#3339", "#3340", "",      "",      "",      "#3955", "#3978",
                                         "#3979", "#4033", "#4270", "#4279", "#4280"};
    if (nKind == 16) return "Master timeable";
    // Three numbered kinds share one text: 19 ends in 1, 20 in 2 and 21 in 3.
    if (nKind >= 19 && nKind <= 21) return TranslateText("#3336") + " " + std::to_string(nKind - 18);
    // Guards the index below. The table has 29 entries, 0 to 28, so the upper bound has to grow
    // with it.
    if (nKind < 0 || nKind > 28) return {};
    const char* p = kNames[nKind];
    // Kinds with a blank entry, such as 11 to 14, give an empty name and skip the translation.
    return *p ? TranslateText(p) : std::string();
}

// --- tables ----------------------------------------------------------------------------------

void CTlacZostava::AddColumnTable(int nType) { m_ColumnTables.AddTail(ReportFindTable(m_pRok, nType)); }
// The order of the calls is kept: Render hands the row tables to the renderer in list order.
void CTlacZostava::AddRowTable(int nType) { m_RowTables.AddTail(ReportFindTable(m_pRok, nType)); }
// The order of the calls decides the order of the pages: Prepare multiplies the tables in this
// order, so the one added last changes fastest from page to page.
void CTlacZostava::AddPageTable(int nType) { m_PageTables.AddTail(ReportFindTable(m_pRok, nType)); }

// Page tables do not count here; a report with classes only on its pages gives false.
bool CTlacZostava::HasRecordTables() const {
    for (const CXList* pList : {&m_RowTables, &m_ColumnTables})
        for (CObject* p : *pList)
            if (ReportIsRecordType(ReportTableType(p))) return true;
    return false;
}

// First puts the periods last in the list that holds them. With bOrient it then also moves them
// from the rows to the columns, taking the days the other way if they stand opposite.
void CTlacZostava::ArrangePeriodTables(bool bOrient) {
    CObject* pPeriods = ReportFindTable(m_pRok, 1);
    CObject* pDays = ReportFindTable(m_pRok, 0);
    // Does nothing unless the table is already in the list, so a table is never brought in by the
    // move. RemoveAllOf also drops repeats, which leaves the table there once.
    const auto moveToEnd = [](CXList& list, CObject* p) {
        if (!p || !list.Contains(p)) return;
        list.RemoveAllOf(p);
        list.AddTail(p);
    };
    moveToEnd(m_ColumnTables, pPeriods);
    moveToEnd(m_RowTables, pPeriods);
    // Without bOrient only the order inside the lists has changed; periods stay on the side they
    // were on.
    if (!bOrient || !m_pRok || !pPeriods) return;
    // The year keeps no setting that puts periods in rows: periods go to the columns.
    const bool S = false;
    // Both names are references, so the changes below go straight into the members. With S false,
    // sideS is the row tables and other the column tables.
    CXList& sideS = S ? m_ColumnTables : m_RowTables;
    CXList& other = S ? m_RowTables : m_ColumnTables;
    // Periods and days stand on opposite sides and trade places. Rows {classes, periods} with
    // columns {days} become rows {classes, days} with columns {periods}.
    if (sideS.Contains(pPeriods) && pDays && other.Contains(pDays)) {
        other.RemoveAllOf(pDays);
        if (!sideS.Contains(pDays)) sideS.AddTail(pDays);
        sideS.RemoveAllOf(pPeriods);
        if (!other.Contains(pPeriods)) other.AddTail(pPeriods);
    } else if (sideS.Contains(pPeriods) && pDays && sideS.Contains(pDays)) {
        // Periods and days share the rows, so the two whole lists are exchanged and the pair stays
        // together. Rows {days, periods} with columns {classes} become rows {classes} with columns
        // {days, periods}.
        CXList swap;
        swap = m_RowTables;
        m_RowTables = m_ColumnTables;
        m_ColumnTables = swap;
    }
}

// Goes by the table's type, not its pointer, so other definitions of the same type leave the list
// too. Extra columns show properties of the row records, hence they are checked again afterwards.
void CTlacZostava::RemoveTableAndPruneExtraColumns(CXList& tables, const CObject* pTable) {
    const int nType = ReportTableType(pTable);
    // Runs backwards so that RemoveAt does not shift entries still to be looked at.
    for (int i = tables.GetCount() - 1; i >= 0; --i)
        if (ReportTableType(tables.GetAt(i)) == nType) tables.RemoveAt(i);
    // Has to follow the removal: the record type that remains in the rows decides which extra
    // columns still make sense. Only the row tables are asked.
    const CRokObject* pSummary = FindSummaryRecord({&m_RowTables});
    std::vector<int> ids;
    if (pSummary) {
        // GetProperties fills the list with objects this method must delete, so just their ids are
        // kept.
        CObList props;
        pSummary->GetProperties(props);
        for (int i = 0; i < props.GetCount(); ++i) {
            auto* pProp = static_cast<CProperty*>(props.GetAt(i));
            ids.push_back(pProp->m_nId);
            delete pProp;
        }
    }
    for (int i = m_ExtraColumns.GetCount() - 1; i >= 0; --i) {
        auto* pItem = static_cast<CTlacZostavaExtraItem*>(m_ExtraColumns.GetAt(i));
        // A content of 0 or less is no property id and stays as long as the rows hold some record
        // type. With ids {3, 7}, a column of content 7 or -201 stays and one of content 9 goes.
        // Without a summary record all extra columns are dropped.
        const bool bKeep =
            pSummary && (pItem->m_nContent <= 0 || std::find(ids.begin(), ids.end(), pItem->m_nContent) != ids.end());
        if (bKeep) continue;
        // The report owns its extra items: the entry leaves the list first and the object is freed
        // after it.
        m_ExtraColumns.RemoveAt(i);
        delete pItem;
    }
}

namespace {

/// Appends an extra column of the summary record's property with that caption.
bool AddPropertyColumn(CTlacZostava& report, const CRokObject* pSummary, const std::string& caption, int nSize) {
    if (!pSummary) return false;
    // Both captions are compared after TrimLabel, and the wanted one is translated first, so it
    // can be given as a text id.
    const std::string wanted = TrimLabel(TranslateText(caption));
    CObList props;
    pSummary->GetProperties(props);
    const CProperty* pFound = nullptr;
    for (CObject* p : props) {
        const auto* pProp = static_cast<const CProperty*>(p);
        // The first match wins and properties with id 0 are passed over. pFound points into props,
        // so the list may be freed only after the new column has copied what it needs.
        if (!pFound && pProp->m_nId != 0 && TrimLabel(pProp->m_strCaption) == wanted) pFound = pProp;
    }
    if (pFound) {
        auto* pItem = new CTlacZostavaExtraItem;
        pItem->m_pRok = report.m_pRok;
        pItem->m_nContent = pFound->m_nId;
        pItem->m_strCaption = pFound->m_strCaption;
        pItem->m_nSize = nSize;
        pItem->m_dCellFontRatio = 0.4;
        pItem->EnsureFonts();
        report.m_ExtraColumns.AddTail(pItem);
    }
    // Runs whether or not a property was found. After it pFound is just compared with null and no
    // longer followed.
    for (CObject* p : props) delete p;
    return pFound != nullptr;
}

}  // namespace

// Without a year the summary is null, so the answer is false and no column is added, the same as
// for a caption that no property has.
bool CTlacZostava::AddClassPropertyColumn(const std::string& caption, int nSize) {
    return AddPropertyColumn(*this, m_pRok ? static_cast<const CRokObject*>(m_pRok->GetTriedaSum()) : nullptr, caption,
                             nSize);
}

// Works as AddClassPropertyColumn does, but looks the caption up among the properties of the
// teachers' summary.
bool CTlacZostava::AddTeacherPropertyColumn(const std::string& caption, int nSize) {
    return AddPropertyColumn(*this, m_pRok ? static_cast<const CRokObject*>(m_pRok->GetUcitelSum()) : nullptr, caption,
                             nSize);
}

// Appends to the extra rows already there, so a second call would add the four rows again. Their
// sizes 10, 65, 5 and 20 add up to 100.
void CTlacZostava::AddAttendanceRows() {
    struct SRow {
        int nContent;
        const char* pszCaption;
        int nSize;
        bool bVertical;
    };
    // The sheet's own Turkish captions: the lesson, the absent students' numbers, the total,
    // the teacher's signature.
    static const SRow kRows[] = {{-205, "Ders Adı", 10, true},
                                 {-201, "Derse Gelmeyen Öğrenci Numaraları", 65, true},
                                 {-201, "TOPLAM", 5, false},
                                 {-203, "ÖĞRETMENİN İMZASI", 20, true}};
    for (const SRow& row : kRows) {
        auto* pItem = new CTlacZostavaExtraItem;
        pItem->m_pRok = m_pRok;
        pItem->m_nContent = row.nContent;
        pItem->m_strCaption = row.pszCaption;
        pItem->m_nSize = row.nSize;
        // One flag turns both the cell text and the header text, so the two run the same way
        // within a row.
        pItem->m_bCellFontVertical = pItem->m_bHeaderFontVertical = row.bVertical;
        pItem->EnsureFonts();
        m_ExtraRows.AddTail(pItem);
    }
}

// Adds the table's objects to the list and returns the list's total count, which includes what was
// there before. Days, weeks, terms and periods go through the print filter, records through
// m_recordFilter. Without a year the list is left as it is.
int CTlacZostava::CollectObjects(CFastObList& out, const CObject* pTable) const {
    if (!m_pRok) return out.GetCount();
    const CRok& rok = *m_pRok;
    // The filter hands out const pointers while the list takes plain ones, hence the cast. The
    // entries are the year's periods of time themselves, not copies.
    const auto addEntries = [&out](const std::vector<const CObdobie*>& entries) {
        for (const CObdobie* p : entries) out.Add(const_cast<CObdobie*>(p));
    };
    switch (ReportTableType(pTable)) {
    case 0:
        // With a print filter its own list of days replaces the year's; weeks and terms below do
        // the same.
        if (m_pPrintFilter) {
            addEntries(m_pPrintFilter->GetDays());
            break;
        }
        for (int i = 0; i < rok.GetDenCount(); ++i)
            if (CDen* p = rok.FindDenByIndex(i)) out.Add(p);
        break;
    case 2:
        if (m_pPrintFilter) {
            addEntries(m_pPrintFilter->GetWeeks());
            break;
        }
        for (int i = 0; i < rok.GetTyzdenCount(); ++i)
            if (CTyzden* p = rok.FindTyzdenByIndex(i)) out.Add(p);
        break;
    case 3:
        if (m_pPrintFilter) {
            addEntries(m_pPrintFilter->GetTerms());
            break;
        }
        for (int i = 0; i < rok.GetTermCount(); ++i)
            if (CTerm* p = rok.FindTermByIndex(i)) out.Add(p);
        break;
    case 1: {
        // Only this case empties the list first, so periods cannot be gathered after other tables
        // into one list; the callers here pass a fresh list per table. GetPeriodCount bounds the
        // period's number, not the amount: with a first period of 1 and a count of 8, numbers 1 to
        // 7 are taken.
        out.Clear();
        // The periods shown (breaks take no column of their own on paper), within the print
        // filter's range.
        for (CPeriod* p : rok.m_lstPeriody)
            if (!p->m_bBreak && !p->m_bPlaceholder && !p->m_bHidden && p->m_nNumber >= rok.GetFirstPeriod() &&
                p->m_nNumber < rok.GetPeriodCount() && (!m_pPrintFilter || m_pPrintFilter->IsPeriodInRange(p)) &&
                !out.Contains(p))
                out.Add(p);
        break;
    }
    case 4:
        // An unset record filter lets all classes through; the other record types below treat it
        // likewise.
        for (CTrieda* p : rok.m_lstTriedy)
            if (!m_recordFilter || m_recordFilter(p)) out.Add(p);
        break;
    case 5:
        for (CUcitel* p : rok.m_lstUcitelia)
            if (!m_recordFilter || m_recordFilter(p)) out.Add(p);
        break;
    case 6:
        for (CPredmet* p : rok.m_lstPredmety)
            if (!m_recordFilter || m_recordFilter(p)) out.Add(p);
        break;
    case 7:
        for (CUcebna* p : rok.m_lstUcebne)
            if (!m_recordFilter || m_recordFilter(p)) out.Add(p);
        break;
    case 8:
        for (CZiak* p : rok.m_lstZiaci)
            if (!m_recordFilter || m_recordFilter(p)) out.Add(p);
        break;
    default: break;
    }
    return out.GetCount();
}

// 1 picks the extra columns and other values the extra rows. An index outside the list gives null,
// so a caller can probe without asking for the count. The item stays the report's.
CTlacZostavaExtraItem* CTlacZostava::GetExtraItem(int nWhich, int nIndex) const {
    const CXList& list = nWhich == 1 ? m_ExtraColumns : m_ExtraRows;
    if (nIndex < 0 || nIndex >= list.GetCount()) return nullptr;
    return static_cast<CTlacZostavaExtraItem*>(list.GetAt(nIndex));
}

// --- card styles ------------------------------------------------------------------------------

bool CTlacZostava::AddKartaStyle(CPrintKartaStyle* pStyle) {
    // Two styles are the same when area, row count, mode and length all agree; fonts are not
    // compared. On false the list has not taken the style and the caller still has to free it, as
    // FindCardStyle does.
    for (CObject* p : m_CardStyles) {
        auto* s = static_cast<CPrintKartaStyle*>(p);
        if (s->m_nPrintArea == pStyle->m_nPrintArea && s->m_nPocetRiadkov == pStyle->m_nPocetRiadkov &&
            s->m_nBezTriedyAleboUcitela == pStyle->m_nBezTriedyAleboUcitela && s->m_nDlzka == pStyle->m_nDlzka)
            return false;
    }
    m_CardStyles.AddTail(pStyle);
    return true;
}

// Looks for an exact style, then for a general one to copy, then builds one from defaults. The
// result belongs to m_CardStyles, and a new style is stored there, so the next call with the same
// values finds it in the first loop.
CPrintKartaStyle* CTlacZostava::FindCardStyle(int nLength, int nRows, int nMode) {
    // The print area is left out of this comparison, though AddKartaStyle does compare it.
    for (CObject* p : m_CardStyles) {
        auto* s = static_cast<CPrintKartaStyle*>(p);
        if (s->m_nDlzka == nLength && s->m_nPocetRiadkov == nRows && s->m_nBezTriedyAleboUcitela == nMode) return s;
    }
    // A row count of 0 marks a style for cards of any row count. A copy of it is made for nRows,
    // so that the general style itself stays unchanged.
    for (CObject* p : m_CardStyles) {
        auto* s = static_cast<CPrintKartaStyle*>(p);
        if (s->m_nDlzka == nLength && s->m_nBezTriedyAleboUcitela == nMode && s->m_nPocetRiadkov == 0) {
            CPrintKartaStyle* pNew = CPrintKartaStyle::CreateForKind(m_pRok, m_nTyp, nMode);
            pNew->CopyFrom(*s);
            pNew->m_nPocetRiadkov = nRows;
            pNew->m_nPrintArea = m_nTyp;
            // If the list refuses the copy, it is freed and the general style serves instead.
            if (AddKartaStyle(pNew)) return pNew;
            delete pNew;
            return s;
        }
    }
    CPrintKartaStyle* pNew = CPrintKartaStyle::CreateForKind(m_pRok, m_nTyp, nMode);
    pNew->m_nDlzka = nLength;
    pNew->m_nPocetRiadkov = nRows;
    pNew->m_nPrintArea = m_nTyp;
    pNew->m_nBezTriedyAleboUcitela = nMode;
    // Texts shrink as the rows of a card grow: up to 2 rows the divisor is 1, 3 rows give 2 and 5
    // rows give 4, so a ratio of 0.26 becomes 0.065 on a card of 5 rows.
    const double d = nRows <= 2 ? 1.0 : nRows - 1.0;
    const int k = m_nTyp;
    // The Slovak interface takes the larger subject texts of the internal tables.
    const bool bSk = GetLanguageLetter() == 's';
    // Kinds 1 and 3 print the subject small and the class large, 0.1 against 0.26; the default is
    // the reverse. A change here should be weighed against dTeachers and dClasses, which share the
    // same card.
    const double dSubjects = (k == 1 || k == 3)   ? 0.1
                             : (k == 5 || k == 6) ? 0.15
                             : k == 22            ? (bSk ? 0.26 : 0.15)
                                                  : 0.26;
    const double dTeachers = (k == 6 || k == 7) ? 0.2 : k == 22 ? (bSk ? 0.1 : 0.08) : 0.1;
    const double dClasses = (k == 1 || k == 3) ? 0.26 : (k == 6 || k == 7) ? 0.2 : k == 22 ? (bSk ? 0.1 : 0.08) : 0.1;
    const double dCount = k == 15 ? 0.5 : k == 25 ? 0.4 : 0.2;
    pNew->m_aFont[CPrintKartaStyle::Subjects].SetAppFont(dSubjects / d);
    pNew->m_aFont[CPrintKartaStyle::Teachers].SetAppFont(dTeachers / d);
    pNew->m_aFont[CPrintKartaStyle::Classes].SetAppFont(dClasses / d);
    pNew->m_aFont[CPrintKartaStyle::GroupNames].SetAppFont(0.1 / d);
    pNew->m_aFont[CPrintKartaStyle::Count].SetAppFont(dCount / d);
    pNew->m_aFont[CPrintKartaStyle::Time].SetAppFont(m_dTextSizeFactor / d);
    pNew->m_aFont[CPrintKartaStyle::Classrooms].SetAppFont(0.1 / d);
    // Stored without AddKartaStyle: the first loop has already shown that no style has this
    // length, row count and mode.
    m_CardStyles.AddTail(pNew);
    return pNew;
}

// --- page groups and paging ---------------------------------------------------------------------

CRokObject* CTlacZostava::FindSummaryRecord(std::initializer_list<const CXList*> lists) const {
    if (!m_pRok) return nullptr;
    // Lists are searched in the order given and the first table of a record type decides. Tables
    // of days, periods, weeks or terms are passed over.
    for (const CXList* pList : lists)
        for (CObject* p : *pList) {
            switch (ReportTableType(p)) {
            case 4: return static_cast<CRokObject*>(m_pRok->GetTriedaSum());
            case 5: return static_cast<CRokObject*>(m_pRok->GetUcitelSum());
            case 6: return static_cast<CRokObject*>(m_pRok->GetPredmetSum());
            case 7: return static_cast<CRokObject*>(m_pRok->GetUcebnaSum());
            case 8: return static_cast<CRokObject*>(m_pRok->GetZiakSum());
            default: break;
            }
        }
    return nullptr;
}

// Builds one group of objects for each combination of the page tables' objects. Render walks these
// groups, so this has to run before it. Classes {A, B} and weeks {1, 2} give A1, A2, B1, B2.
bool CTlacZostava::Prepare() {
    m_pageGroups.clear();
    for (CObject* pTable : m_PageTables) {
        CFastObList objects;
        CollectObjects(objects, pTable);
        // The first table seeds the product, with one group for each of its objects.
        if (m_pageGroups.empty()) {
            for (CObject* p : objects) {
                m_pageGroups.emplace_back();
                m_pageGroups.back().Add(p);
            }
            // A table without objects leaves the product empty for the next table.
            if (objects.GetCount() == 0) break;
        } else {
            // Built apart because the loop still reads m_pageGroups. If a later table has no
            // objects the product is empty, and the table after it seeds the groups anew.
            std::vector<CFastObList> product;
            for (const CFastObList& group : m_pageGroups)
                for (CObject* p : objects) {
                    product.push_back(group);
                    product.back().Add(p);
                }
            m_pageGroups = std::move(product);
        }
    }
    // With no groups the report still gets one, titled by the summary of the first record type
    // found in pages, then columns, then rows. If none of them has one, the groups stay empty and
    // Render counts 0 pages.
    if (m_pageGroups.empty())
        if (CRokObject* pSummary = FindSummaryRecord({&m_PageTables, &m_ColumnTables, &m_RowTables})) {
            m_pageGroups.emplace_back();
            m_pageGroups.back().Add(pSummary);
        }
    return true;
}

// Pages count from 1 here and the division rounds up: with 2 by 2 pages on a sheet, pages 1 to 4
// are on sheet 1 and page 5 on sheet 2.
int CTlacZostava::GetSheetNumber(int nPage) const {
    const int nCells = std::max(1, m_nPagesAcross * m_nPagesDown);
    return (nPage + nCells - 1) / nCells;
}

// Returns sheets, not report pages: 9 pages at 2 by 2 on a sheet give (9 + 3) / 4 = 3. The groups
// are rebuilt first, so the count follows the current tables and filters.
int CTlacZostava::GetPageCount() {
    Prepare();
    STlacRenderArgs args;
    const int nPages = Render(args);
    const int nCells = std::max(1, m_nPagesAcross * m_nPagesDown);
    return (nPages + nCells - 1) / nCells;
}

// Cells run left to right, then down. The division drops the remainder: a width of 1001 with 2
// across gives cells of 500 and leaves one unit free at the right. nCell has to be below across
// times down to stay inside R.
CRect CTlacZostava::GetCellRect(int nCell, const CRect& R) const {
    const int nAcross = std::max(1, m_nPagesAcross), nDown = std::max(1, m_nPagesDown);
    const int cw = R.Width() / nAcross, ch = R.Height() / nDown;
    const int c = nCell % nAcross, r = nCell / nAcross;
    return CRect(R.left + c * cw, R.top + r * ch, R.left + (c + 1) * cw, R.top + (r + 1) * ch);
}

// Tries fixed titles first, then the title of a summary record in the group, and last the names of
// the group's own objects.
std::string CTlacZostava::GetPageTitle(const CFastObList& group) const {
    const bool bEmpty = group.GetCount() == 0;
    const auto holds = [&](const CObject* p) { return p && group.Contains(p); };
    CRok* r = m_pRok;
    // The two lists print their own names: their single page holds the summary of all teachers
    // or all classes, which would otherwise title them "Teachers" and "Classes summary".
    if (m_nTyp == 27) return TranslateText("#4279");
    if (m_nTyp == 28) return TranslateText("#4280");
    // An empty group is titled by the report's kind, any other by the summary it holds. The checks
    // that follow use the same pattern, and the first that fits wins.
    if ((bEmpty && m_nTyp == 5) || (r && holds(static_cast<CObject*>(r->GetTriedaSum()))))
        return TranslateText("#1004");
    if ((bEmpty && m_nTyp == 18) || (r && holds(static_cast<CObject*>(r->GetPredmetSum()))))
        return TranslateText("#3340");
    if ((bEmpty && m_nTyp == 6) || (r && holds(static_cast<CObject*>(r->GetUcitelSum()))))
        return TranslateText("#1226");
    if (r && holds(static_cast<CObject*>(r->GetHodinaSum()))) return TranslateText("#1032");
    if ((bEmpty && m_nTyp == 17) || (r && holds(static_cast<CObject*>(r->GetZiakSum())))) return TranslateText("#3339");
    if ((bEmpty && m_nTyp == 7) || (r && holds(static_cast<CObject*>(r->GetUcebnaSum()))))
        return TranslateText("#1294");
    // The cast is just a test of the type here; the summary must also be in this group.
    if (r)
        for (CObject* p : r->m_lstSummary)
            if (dynamic_cast<CGlobalSum*>(p) && holds(p)) return TranslateText("#1502");
    std::string prefix, text;
    if (group.GetCount() == 1) {
        auto* pUcitel = DynamicDowncast<CUcitel>(group.GetAt(0));
        if (m_bPageHeaderPrefix)
            if (auto* pRecord = DynamicDowncast<CRokObject>(group.GetAt(0))) prefix = pRecord->GetNoteText();
        // A single teacher gets the full name in the report's format, where -1 stands for the
        // year's own setting. A teacher object that is one of the year's summaries is left to the
        // plain name below.
        if (pUcitel && !(r && r->m_lstSummary.Contains(pUcitel))) {
            int nFormat = m_nTeacherNameFormat;
            if (nFormat == -1 && r) nFormat = r->m_nNameFormat;
            text = pUcitel->FormatFullName(nFormat);
        }
    }
    // Reached by groups of several objects, by records other than teachers and by a teacher whose
    // formatted name is empty. Objects named A and B give "A, B".
    if (text.empty()) {
        for (CObject* p : group) {
            if (!text.empty()) text += ", ";
            text += static_cast<CRokObject*>(p)->GetName();
        }
    }
    return prefix + " " + text;
}

// Counts the pages of all groups and draws the one asked for on the way. The return value is the
// total, whether or not something was drawn.
int CTlacZostava::Render(const STlacRenderArgs& args) {
    m_rcPage = args.m_sheet;
    std::vector<const CFastObList*> groups;
    for (const CFastObList& group : m_pageGroups) {
        groups.push_back(&group);
        // Kind 24 takes each group twice in a row, which doubles its pages. The pointers lead into
        // m_pageGroups, so that vector must not change during the loop.
        if (m_nTyp == 24) groups.push_back(&group);
    }
    const IPrintDocument* pDoc = ReportDocumentOf(m_pRok);
    // The pages of the groups before the current one; args.m_nPage counts from 0 over all groups.
    // With groups of 2, 3 and 1 pages, page 4 is in the second group, as its page 4 - 2 = 2.
    int nOffset = 0;
    for (const CFastObList* pGroup : groups) {
        CTlacRender render(m_pRok, this);
        render.m_nExtraColumns = m_ExtraColumns.GetCount();
        render.m_nExtraRows = m_ExtraRows.GetCount();
        render.m_pCardPrint = pDoc ? pDoc->GetCardPrintSettings() : nullptr;
        render.AddPageObjects(pGroup);
        // Each table gets its own list, even when it has no objects, so the renderer's lists keep
        // the positions of the report's tables.
        for (CObject* pTable : m_RowTables) {
            render.m_rowTables.emplace_back();
            CollectObjects(render.m_rowTables.back(), pTable);
        }
        for (CObject* pTable : m_ColumnTables) {
            render.m_columnTables.emplace_back();
            CollectObjects(render.m_columnTables.back(), pTable);
        }
        render.m_nReportKind = m_nTyp;
        render.m_bRightToLeft = m_bRightToLeft;
        render.BuildAllStrips();
        // The strips' cards: hiding the empty strips needs them to count the pages; the extra
        // items' texts only on the page drawn (every page group's cards for every page drawn
        // made the attendance sheets of a large school print five times slower).
        const bool bHide = m_bHideEmptyRows || m_bHideEmptyColumns;
        const bool bExtras = m_ExtraColumns.GetCount() > 0 || m_ExtraRows.GetCount() > 0;
        // Extra columns print a text for each row and so need the rows' cards, extra rows those of
        // the columns. That is why each side is filled for its own hiding or for the other side's
        // extra items.
        const auto fillStripCards = [&] {
            if (m_pRok)
                for (CKarta* pKarta : m_pRok->m_lstKarty)
                    if (render.PageObjectsAccept(pKarta, 2)) render.m_pageCards.Add(static_cast<CObject*>(pKarta));
            if (m_bHideEmptyRows || m_ExtraColumns.GetCount() > 0) render.FillStripCards(0, m_bHideEmptyRows);
            if (m_bHideEmptyColumns || m_ExtraRows.GetCount() > 0) render.FillStripCards(1, m_bHideEmptyColumns);
        };
        // Has to come before CountPages, since hidden strips change the count.
        if (bHide) fillStripCards();
        render.SelectPage(-1);
        const int n = render.CountPages(m_bFixedCellWidth, m_bFixedCellHeight);
        if (!args.m_bCountOnly && args.m_pDC && args.m_nPage >= nOffset && args.m_nPage < nOffset + n) {
            render.SelectPage(args.m_nPage - nOffset);
            // Filled here only when it was not done above; a second run would add the same cards
            // to m_pageCards again.
            if (!bHide && bExtras) fillStripCards();
            const CRect page = GetCellRect(args.m_nCell, args.m_sheet);
            // All margins are taken from the page's height. For a height of 1000 the table leaves
            // 20 at each side, 100 above and 50 below; kinds 8 to 10 leave 10, 35 and 20.
            const int H = page.Height();
            CRect table(page.left + H / 50, page.top + H / 10, page.right - H / 50, page.bottom - H / 20);
            if (m_nTyp >= 8 && m_nTyp <= 10)
                table = CRect(page.left + H / 100, page.top + H / 28, page.right - H / 100, page.bottom - H / 50);
            // The page within its group decides where the extra items go.
            render.m_nPageIndex = args.m_nPage - nOffset;
            // Cleared for each page drawn, so a record of an earlier page cannot lend its design
            // or class teacher to this one.
            m_pCurrentRecord = nullptr;
            for (CObject* p : *pGroup) {
                // A summary stands for all records of its type, so a page of just a summary has no
                // current record.
                if (m_pRok && m_pRok->m_lstSummary.Contains(p)) continue;
                if (DynamicDowncast<CTrieda>(p) || DynamicDowncast<CUcitel>(p) || DynamicDowncast<CPredmet>(p) ||
                    DynamicDowncast<CUcebna>(p) || DynamicDowncast<CZiak>(p)) {
                    m_pCurrentRecord = static_cast<CRokObject*>(p);
                    break;
                }
            }
            // A record with a print design of this kind prints into the design's timetable area.
            m_pPageDesign = nullptr;
            // Mode 1 is the screen, where DrawReportPage also leaves out the page texts; designs
            // are used in the other modes.
            if (m_pCurrentRecord && args.m_nMode != 1) {
                const std::string name = m_pCurrentRecord->GetPrintDesignName(m_nTyp);
                if (!name.empty()) {
                    // The result is kept by name even when loading gave nothing, so a design that
                    // cannot be loaded is tried once and not again for each page. m_designs owns
                    // the designs; m_pPageDesign merely points into it.
                    if (!m_designs.count(name)) {
                        m_designs[name] = LoadPrintDesignQuietly(name);
                        if (m_designs[name] && m_prepareDesign) m_prepareDesign(*m_designs[name]);
                    }
                    m_pPageDesign = m_designs[name].get();
                }
            }
            if (m_pPageDesign)
                if (CPrintTemplateObj* pArea = m_pPageDesign->FindTimetableArea()) {
                    // The area gets this page's rectangle before it is asked for its place on it.
                    // A design without a timetable area leaves the default table rectangle in
                    // force.
                    pArea->m_rectPage = page;
                    table = pArea->GetRectOnPage();
                    table.NormalizeRect();
                }
            // DrawReportPage reads the table's place from m_rcTable and the renderer from its own
            // copy, so both must be set to the same rectangle.
            m_rcTable = table;
            render.m_table = table;
            // Comes before DrawReportPage, which uses the renderer's row, column and header sizes
            // for the drag lines.
            render.ComputeLayout(m_bFixedCellWidth != 0, m_bFixedCellHeight != 0);
            DrawReportPage(render, args, *pGroup, page);
            if (m_pPageDesign) {
                // Line widths follow the sheet's resolution (its long side is that of A4).
                m_pPageDesign->m_nDeviceDpi =
                    std::max(30, static_cast<int>(std::max(args.m_sheet.Width(), args.m_sheet.Height()) / 11.69));
                // Drawn after the report, so the design's objects lie over the table. As for the
                // resolution set above: a long side of 7016 divided by 11.69 inches gives 600, and
                // 30 is the least.
                m_pPageDesign->DrawObjects(*args.m_pDC, m_pCurrentRecord, page);
            }
        }
        // Moves on for groups that were not drawn as well; otherwise the pages of the groups after
        // them would be found in the wrong place.
        nOffset += n;
    }
    return nOffset;
}

namespace {

/// A font of the program's face (or the report's) at a height.
FontSpec ReportPageFont(int nHeight, const std::string& face, bool bBold) {
    FontSpec spec;
    // Kept at 1 or more, because a font height of 0 asks the system for its default size.
    spec.nHeight = std::max(1, nHeight);
    spec.strFace = face.empty() ? kPrintFontFace : face;
    spec.nWeight = bBold ? FW_BOLD : FW_NORMAL;
    return spec;
}

/// Today's date as the interface's language writes it (its "#6029" is the date's form; a form
/// that gives nothing falls back to the numeric one).
std::string ReportToday() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buffer[64];
    const std::string form = TranslateText("#6029");
    // A form without a percent sign would be printed word for word instead of as a date. A
    // strftime result of 0 means nothing usable is in the buffer, so it is written again.
    if (form.find('%') == std::string::npos || std::strftime(buffer, sizeof buffer, form.c_str(), &tm) == 0)
        std::strftime(buffer, sizeof buffer, "%m/%d/%y", &tm);
    return buffer;
}

}  // namespace

// Prepares the pens and hands them to the renderer, draws the title and the page texts, records
// the drag lines and at last lets the renderer draw the table. args.m_pDC must be set, which
// Render checks before the call.
void CTlacZostava::DrawReportPage(CTlacRender& render, const STlacRenderArgs& args, const CFastObList& group,
                                  const CRect& page) {
    CDC& dc = *args.m_pDC;
    // The matching RestoreDC at the end undoes the colours and selected objects while the pens
    // declared below still exist.
    const int nLevel = dc.SaveDC();
    const IPrintDocument* pDoc = ReportDocumentOf(m_pRok);
    // Pens: widths are for a printer of 600 dots per inch; other resolutions scale them.
    const double dUnit = std::max(
        0.05, std::min(page.Width(), page.Height()) / 4961.0 * std::max(1, std::max(m_nPagesAcross, m_nPagesDown)));
    // A page with a short side of 4961 has a unit of 1; at half that size width(10) gives 5.
    // Several pages on a sheet make each page smaller, and the factor in dUnit makes up for it, so
    // lines keep their width on the sheet. The result is at least 1.
    const auto width = [dUnit](int n) { return std::max(1, static_cast<int>(n * dUnit + 0.5)); };
    const bool bScreen = args.m_nMode == 1;
    const COLORREF line = static_cast<COLORREF>(m_rgbColorCiara) & 0xFFFFFF;
    CPen framePen, gridPen, dottedPen, dayPen;
    const auto makePen = [&](CPen& pen, int nSetting, int nExtra) {
        // A setting of 0 means no line at all, so the extra width is not added to it and the pen
        // draws nothing.
        if (nSetting == 0)
            pen.CreatePen(PS_NULL, 1, 0);
        else
            pen.CreatePen(PS_SOLID, bScreen ? 1 : width(nSetting + nExtra), line);
    };
    makePen(gridPen, m_nSirkaCiaryLesson, 3);
    makePen(framePen, m_nSirkaCiaryOkraj, 10);
    makePen(dayPen, m_nSirkaCiaryDen, 8);
    // A solid grey pen despite its name. It does not go through makePen, so it still draws when
    // the lesson setting is 0.
    dottedPen.CreatePen(PS_SOLID, bScreen ? 1 : width(m_nSirkaCiaryLesson + 1), RGB(160, 160, 160));
    // From here the renderer holds pointers to pens local to this call, so it can draw with them
    // only until this method returns.
    render.m_pDC = &dc;
    render.m_nMode = args.m_nMode;
    render.m_bShowBreakDuties = args.m_bShowBreakDuties;
    render.m_pFramePen = &framePen;
    render.m_pGridPen = &gridPen;
    render.m_pDottedPen = &dottedPen;
    render.m_pDayPen = &dayPen;
    // A drawing function set on the report replaces the standard card; without one DrawPrintCard
    // does the work.
    render.m_drawCard = m_drawCard ? m_drawCard : [](CDC& d, const STlacCardDraw& draw) { DrawPrintCard(d, draw); };
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0);

    const CRect& T = m_rcTable;
    // The page title in the strip above the table (on screen too: the timetable window names
    // its record only so).
    if (!(m_nTyp >= 8 && m_nTyp <= 10) && !m_pPageDesign) {
        const std::string title = GetPageTitle(group);
        const CPrintKartyManag* pSettings = pDoc ? pDoc->GetCardPrintSettings() : nullptr;
        // Used unless the page header settings of this kind hold a ratio above 0.
        double dRatio = 0.05;
        FontSpec titleSpec = ReportPageFont(100, m_strFont, true);
        // The kind is an index into m_aHeader, so it is checked against the array's size first.
        if (pSettings && m_nTyp >= 0 && m_nTyp < CPrintKartyManag::kPrintKinds) {
            const CPrintFont& font = pSettings->m_aHeader[static_cast<std::size_t>(m_nTyp)].m_fontTitle;
            if (font.m_dRatio > 0) dRatio = font.m_dRatio;
            // A font chosen in the page header dialog: its face and style (upright).
            if (font.m_LogFont && !font.m_LogFont->lfFaceName.empty()) {
                titleSpec = font.MakeFontSpec(100);
                titleSpec.nEscapement = 0;
            }
        }
        // A save level of its own takes the title font out of the context before the font object
        // ends with this block.
        const int nTitleLevel = dc.SaveDC();
        CFont titleFont;
        titleFont.CreateFontIndirect(titleSpec);
        dc.SelectObject(&titleFont);
        SPrintTextBox box;
        // An eighth of the strip stays free above and below the title: a strip of 800 gives a box
        // 600 high.
        box.m_rcPage = CRect(T.left, page.top + (T.top - page.top) / 8, T.right, T.top - (T.top - page.top) / 8);
        // Chosen so that the ratio times this reference is 0.6 of the box's height, whatever the
        // ratio: a box of 600 at 0.05 gives about 7200, and 0.05 of that is 360. The page's height
        // is the upper limit.
        const int nRef = std::min(page.Height(), static_cast<int>(box.m_rcPage.Height() / dRatio * 0.6));
        FitAndDrawText(dc, box, title, 0, nRef, false, true, false, false, dRatio);
        dc.RestoreDC(nTitleLevel);
    }
    // Page texts: the class's rooms and class teacher above the table, the footer below it.
    if (!bScreen) {
        const int nTextLevel = dc.SaveDC();
        CFont textFont;
        int nTextHeight = std::max(1, T.Height() / 48);
        // The footer keeps to the strip below the table: the compact summaries' strip is low
        // (a fiftieth of the page), and a footer of the usual height ran over the page's edge;
        // there it is at most three quarters of the strip, in its middle.
        int nFooterTop = T.bottom + 2 + nTextHeight / 2;
        // On a compact page 1000 high the table ends at 980 and is 945 high, so the text height
        // starts at 19 and the footer at 991, past the edge. The strip of 20 then gives a height
        // of 15 and a top of 982.
        if (const int nStrip = page.bottom - T.bottom; nStrip > 0 && nFooterTop + nTextHeight > page.bottom) {
            nTextHeight = std::max(1, std::min(nTextHeight, nStrip * 3 / 4));
            nFooterTop = T.bottom + (nStrip - nTextHeight) / 2;
        }
        textFont.CreateFontIndirect(ReportPageFont(nTextHeight, m_strFont, false));
        dc.SelectObject(&textFont);
        int nOffset = 0;
        // The class teacher is printed for kind 0 only, and only if the page's record is a class.
        if (auto* pTrieda = DynamicDowncast<CTrieda>(m_pCurrentRecord); pTrieda && m_nTyp == 0) {
            const std::string teacher = pTrieda->GetTriednyUcitel() ? pTrieda->GetTriednyUcitelText() : "";
            if (!teacher.empty()) {
                const CSize ext = dc.GetTextExtent(teacher);
                // TextOut places the text by its upper left corner, so the measured width and
                // height are taken off to end at the table's right edge, 4 units above it.
                dc.TextOut(T.right - ext.cx, T.top - nOffset - 4 - ext.cy, teacher);
                nOffset += ext.cy + 4;
            }
        }
        // A footer text from the document replaces the label with today's date.
        std::string left = pDoc ? pDoc->GetPrintFooterText() : std::string();
        if (left.empty()) left = TranslateId(62669) + ReportToday();
        dc.TextOut(T.left, nFooterTop, left);
        const std::string right = TranslateId(62559);
        const CSize ext = dc.GetTextExtent(right);
        dc.TextOut(T.right - ext.cx, nFooterTop, right);
        dc.RestoreDC(nTextLevel);
    }
    dc.SetTextColor(0);
    // The grid's lines a user may drag in the preview.
    if (CPrintKartyManag* pSettings = pDoc ? pDoc->GetCardPrintSettings() : nullptr) {
        // The lines are recorded as whole coordinates along with the table's rectangle, the output
        // page and this report as owner. m_nKind tells which size a line stands for.
        const double L = T.left, Tp = T.top;
        const auto add = [&](int nKind, double x1, double y1, double x2, double y2) {
            SPrintLine drag;
            drag.m_nKind = nKind;
            drag.m_nPage = args.m_nOutputPage;
            drag.m_p1 = CPoint(static_cast<int>(x1), static_cast<int>(y1));
            drag.m_p2 = CPoint(static_cast<int>(x2), static_cast<int>(y2));
            drag.m_pOwner = this;
            drag.m_rcGrid = T;
            pSettings->AddLine(drag);
        };
        // Kinds 0 and 1 are the inner edges of the header column and the header row, 2 and 3 the
        // ends of rows and columns, 5 and 6 the borders between the body and the extra columns or
        // rows.
        add(0, L + render.m_dHeaderColumnWidth, render.m_dGridBottom, L + render.m_dHeaderColumnWidth, Tp);
        add(1, render.m_dGridRight, Tp + render.m_dHeaderRowHeight, L, Tp + render.m_dHeaderRowHeight);
        // Fixed row heights offer no lines to drag. Counting starts at 1 because each line is the
        // lower edge of a row: with the table at 100, a header of 50 and rows of 20, the first
        // lies at 170 and the second at 190.
        if (!m_bFixedCellHeight)
            for (std::size_t i = 1; i <= render.m_splitRows.size(); ++i) {
                const double y = Tp + render.m_dHeaderRowHeight + static_cast<double>(i) * render.m_dRowHeight;
                add(2, render.m_dGridRight, y, L, y);
            }
        // The same for the columns, with each line at a column's far edge from the header column.
        if (!m_bFixedCellWidth)
            for (std::size_t i = 1; i <= render.m_splitColumns.size(); ++i) {
                const double x = L + render.m_dHeaderColumnWidth + static_cast<double>(i) * render.m_dColumnWidth;
                add(3, x, render.m_dGridBottom, x, Tp);
            }
        if (render.m_nExtraColumns) add(5, render.m_dBodyRight, render.m_dGridBottom, render.m_dBodyRight, Tp);
        if (render.m_nExtraRows) add(6, render.m_dGridRight, render.m_dBodyBottom, L, render.m_dBodyBottom);
    }
    // Needs the context, pens, mode and card function set above, and draws the table after the
    // title and the page texts.
    render.RenderPage();
    dc.RestoreDC(nLevel);
}
